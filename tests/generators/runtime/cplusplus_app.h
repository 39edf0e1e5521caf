// A stand-in for an application's own declarations of the output functions (unused here).
