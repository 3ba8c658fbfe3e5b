/*
 * Publishes, without a session, the port on which the event socket listens.
 */
#include "api/routes.h"

namespace vantu::api {

void registerServiceInfo(http::Router& router, std::uint16_t socketPort) {
  router.get("/service/info", http::Access::Public, [socketPort](http::Call&) -> http::Outcome {
    return http::ok({{"socketPort", socketPort}});
  });
}

}  // namespace vantu::api
