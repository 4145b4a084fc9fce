/*
 * Forwards to the options and status windows, handing the latter only the mobile's serial.
 */
#include "windows/windows_paperdoll_links.h"

#include "windows/windows_options_gump.h"
#include "windows/windows_status_gump.h"
#include "world/world_mobile.h"

void PaperdollLinks::OpenOptions() {
    OpenOptionsGump();
}

void PaperdollLinks::OpenStatus(CMobile& mobile) {
    OpenStatusGump(mobile.GetSerial());
}
