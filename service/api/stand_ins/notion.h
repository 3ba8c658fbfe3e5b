// Notion stand-in: the authorisation page (a local workspace the user allows access to) and the
// sync settings routes.
#pragma once

#include <string>
#include <vector>

#include "api/backend.h"

namespace vantu::api {

void registerNotion(http::Router& router, http::Server& server, Backend& backend,
                    std::vector<std::string> extraOrigins);

}  // namespace vantu::api
