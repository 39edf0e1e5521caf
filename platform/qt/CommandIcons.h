#pragma once
// The icons of the command table: SVG pictures the program carries (resources/icons), registered
// by name at start-up and drawn at first use, so that no icon theme and no image file is needed.

#include <QIcon>

#include <string>
#include <string_view>
#include <utility>

// Makes the pictures known by name; the texts must live as long as the program.
void RegisterIconPictures(const std::pair<const char*, std::string_view>* pictures, std::size_t count);
// The picture of a name, empty when there is none.
std::string_view IconPicture(const std::string& name);

// The icon of a name of the command table (a registered picture, or "tile:AB", a tile labelled AB,
// for a command without one); an empty icon for other names.
QIcon CommandIcon(const std::string& name);
