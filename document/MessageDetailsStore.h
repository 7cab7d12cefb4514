#pragma once
// Where a message confirmed in the message dialog enters the database: it replaces the message
// of its number in its place, or is added under the list's insertion rule when the number is free.
// In both cases it becomes the list's current message.
// [UI thread]
#include "document/QVRProApp.h"

#include <string>

namespace qvr {

// True when stored. False when the list is full (65535 messages): `error` holds ERR_MSG_02 and
// the database is unchanged.
bool storeMessageDetails(CQVRProApp& app, const CMessage& message, std::string& error);

} // namespace qvr
