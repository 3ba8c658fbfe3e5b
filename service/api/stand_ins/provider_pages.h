// Provider sign-in and binding pages (a local stand-in for the outside providers), the unbind
// routes, and the hand-over page pop-ups end on.
#pragma once

#include <string>
#include <vector>

#include "api/backend.h"

namespace vantu::api {

void registerProviderSignIn(http::Router& router, http::Server& server, Backend& backend,
                            std::vector<std::string> extraOrigins);

}  // namespace vantu::api
