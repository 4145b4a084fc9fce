/*
 * Holds the one shared set of service callbacks; the header's defaults answer until
 * SetMediaServices replaces them.
 */
#include "media/media_services.h"

namespace {
MediaServices g_Services;
} // namespace

void SetMediaServices(const MediaServices& services) {
    g_Services = services;
}

const MediaServices& GetMediaServices() {
    return g_Services;
}
