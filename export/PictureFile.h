#pragma once
// The save dialog of pictures: a metafile (.wmf) or a JPEG file (.jpg), asked through the UI
// services so that tests and scripts answer it.

#include "platform/core/Types.h"

#include <string>

inline constexpr const char* kPictureFilter =
    "Windows Metafiles (*.wmf)|*.wmf|JPEG File (*.jpg)|*.jpg| All Files (*.*)|*.*||";

// name: the proposal (prefix and the part of name before its first ".") on the way in, the chosen
// path on the way out; *isJpeg: whether a JPEG picture was chosen. FALSE on Cancel, with name the
// proposal. initialDir: where the dialog starts; empty: its default.
BOOL AskPictureFileName(std::string& name, BOOL* isJpeg, const std::string& initialDir,
                        const std::string& prefix);
