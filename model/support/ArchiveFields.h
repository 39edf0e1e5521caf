#pragma once
// Integers that the records store narrower or wider than an int: each function writes the value
// when the archive stores and reads it back otherwise.

class CArchive;

// A cell or row height in text lines, stored as 16 bits.
void SerializeHeight(CArchive& ar, int& height);
// A signed 32-bit value.
void SerializeInt(CArchive& ar, int& value);
