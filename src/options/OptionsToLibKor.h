// The hand-over of confirmed options to the core library: the options record
// is copied into the core library's options object (with every AI
// configuration, rebuilt from scratch) and the other windows are told
// through the notification centre.
//
// Main thread. The notifications are posted from a thread-centre thread;
// the call does not wait for them.
#pragma once

// "CMOptionsChanged" with the options object as subject,
// "CMOptionsZelmoraWebConnectionChanged" and, when history logging was
// switched, "CMOptionsEnableHistoryLoggingChanged".
void UpdateOptionsToLibKor();
