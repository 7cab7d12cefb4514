#pragma once
// Texts of the "Message Preview" window, for the GUI that shows the preview.
// [any thread]: constants and a pure function.
#include <cstdint>
#include <string>

namespace qvr::previewtext {

inline constexpr const char* kWindowName = "Message Preview";
// Caption with the message number in place of %s.
inline constexpr const char* kCaptionFormat = "Message Preview on Slave [Msg No# %s]";
inline constexpr const char* kGroupLabel = "Group";
inline constexpr const char* kUnitLabel = "Unit";
inline constexpr const char* kProductFamilyLabel = "Product Family";
inline constexpr const char* kModelLabel = "Model";
inline constexpr const char* kDescriptionLabel = "Description";
inline constexpr const char* kMaxCharsLabel = "Max # of characters per line";

// "Message Preview on Slave [Msg No# 12]".
inline std::string caption(uint16_t messageNumber)
{
    std::string text = kCaptionFormat;
    text.replace(text.find("%s"), 2, std::to_string(messageNumber));
    return text;
}

} // namespace qvr::previewtext
