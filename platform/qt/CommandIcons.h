#pragma once
// The icons of the command table, drawn at first use: plain pictures of a page, a folder and a disk
// that need no image files and no icon theme, so that start-up loads nothing for them.

#include <QIcon>

#include <string>

// The icon of a name of the command table ("new", "open", "save", "cut", "copy", "paste", "print",
// or "tile:AB", a tile labelled AB); an empty icon for other names.
QIcon CommandIcon(const std::string& name);
