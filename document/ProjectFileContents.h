#pragma once
// The parts of a project that its file stores: the records a load reads into temporaries
// before they replace the project's, and the read-only view a save writes from.
// [UI thread]: owned by the caller of a load or save.
#include "project/MessageAttributes.h"
#include "project/MessageList.h"
#include "project/Network.h"
#include "project/ProjectHeader.h"
#include "project/SystemAttributes.h"
#include "project/TodMessageList.h"

namespace qvr {

// What a save writes; the records are the caller's and must outlive the view.
struct ProjectView {
    const CProjectHeader& header;
    const CMessageAttributes& defaultAttributes;
    const CSystemAttributes& systemAttributes;
    const CNetwork& network;
    const CTodMessageList& timeOfDay;
    const CMessageList& messages;
};

// A whole project as its file holds it. A default-constructed one is a new project.
struct ProjectFileContents {
    CProjectHeader header;
    CMessageAttributes defaultAttributes;
    CSystemAttributes systemAttributes;
    CNetwork network;
    CTodMessageList timeOfDay;
    CMessageList messages;

    ProjectView view() const
    {
        return {header, defaultAttributes, systemAttributes, network, timeOfDay, messages};
    }
};

} // namespace qvr
