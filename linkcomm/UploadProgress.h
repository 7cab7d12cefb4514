#pragma once
// Progress of a driver upload. The GUI's text progress bar implements it; the command line
// draws a bar; tests record it.
// [UI thread]: called on the thread that runs UploadDriverExecToPanel.
#include "linkcomm/LinkcommApi.h"
#include <string>

namespace qvr {

class LINKCOMM_API IUploadProgress {
public:
    virtual ~IUploadProgress() = default;
    virtual void setRange(int lower, int upper) = 0;
    virtual void setPosition(int position) = 0;
    // The text drawn over the bar ("42%").
    virtual void setText(const std::string& text) = 0;
    // Polled while a packet is on its way; also the moment to keep a user interface responsive.
    // True ends the upload with the user-abort status.
    virtual bool cancelRequested() { return false; }
};

} // namespace qvr
