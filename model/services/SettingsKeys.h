#pragma once
// Names of the application's profile sections and values that the model and the documents read.

namespace SettingsKeys {
inline constexpr const char* SectionSettings = "Settings";
// 1: an input name on a machine object may stand for several (object, state) pairs.
inline constexpr const char* ComplexExpression = "ComplexExpression";
// 1: object properties are edited in the floating property window.
inline constexpr const char* OldObjectProperties = "OldObjectProperties";
} // namespace SettingsKeys
