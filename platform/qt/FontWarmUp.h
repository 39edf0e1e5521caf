#pragma once
// Reading the desktop's font configuration is the longest step before the first window can show
// text. It starts on a thread of its own at once, so that it runs while start-up does the rest, and
// the first window waits for it before it makes its first text.

// Starts reading the font configuration (once; later calls do nothing).
void StartFontWarmUp();
// Waits until it is read; returns at once when it was not started or is done.
void WaitForFontWarmUp();
