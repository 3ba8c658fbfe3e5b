// Every endpoint family of the service, registered in one place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/backend.h"
#include "api/file_services.h"

namespace vantu::api {

// The families that answer through the router, and the few that serve raw HTTP on `server`
// (file hosting, the upload host, the stand-ins' pages). `extraOrigins` are the CORS origins
// beyond the interface's own that the stand-ins' hand-over pages may post to.
void registerRoutes(http::Router& router, http::Server& server, Backend& backend, FileServices& files,
                    const std::vector<std::string>& extraOrigins);

// What a client connecting by address needs beyond it: where the event socket listens.
void registerServiceInfo(http::Router& router, std::uint16_t socketPort);

}  // namespace vantu::api
