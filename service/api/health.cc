#include "api/backend.h"

namespace vantu::api {

void registerHealth(http::Router& router, Backend& backend) {
  // Touches the database, so "ok" means requests can be served.
  router.get("/health", http::Access::Public, [&backend](http::Call&) -> http::Outcome {
    const int one = backend.db.locked([](SQLite::Database& c) { return c.execAndGet("SELECT 1").getInt(); });
    return http::ok({{"status", one == 1 ? "ok" : "degraded"}});
  });
}

}  // namespace vantu::api
