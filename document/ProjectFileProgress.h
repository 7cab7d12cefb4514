#pragma once
// The step texts of the project file's progress ("Writing message(s) [%d/%d]..."), shown for
// every 256th message and the last, so a big project spends its time on bytes, not on texts.
// [UI thread]: called by the reader and writer on their thread.
#include "project/ProgressSink.h"

#include <cstddef>
#include <cstdio>

namespace qvr {

inline void startStepProgress(IProgressSink* sink, const char* caption, size_t total)
{
    if (sink == nullptr)
        return;
    sink->setRange(0, static_cast<int>(total));
    sink->setValue(0);
    sink->setText(caption);
}

inline void showStepProgress(IProgressSink* sink, const char* format, size_t index, size_t total)
{
    constexpr size_t kStride = 256;
    if (sink == nullptr || (index % kStride != 0 && index != total))
        return;
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(index), static_cast<int>(total));
    sink->setValue(static_cast<int>(index));
    sink->setText(text);
}

} // namespace qvr
