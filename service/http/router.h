// Registers API handlers on the HTTP server. Every route goes through the same
// wrapper: parameters, session check, the handler, the envelope, the log line.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

#include "http/envelope.h"
#include "http/params.h"

namespace httplib {
struct Request;
}  // namespace httplib

namespace vantu::http {

class Server;

struct Session {
  std::int64_t userId = 0;
  std::string tokenHash;
};

// A file field of a multipart form.
struct Upload {
  std::string name;
  std::string fileName;
  std::string content;
};

struct Call {
  const httplib::Request& request;
  Params params;
  Session session;
  // Id taken from the path ("/search_engine/delete/" + id); 0 when malformed.
  std::int64_t pathId = 0;
  std::vector<Upload> uploads;
  // Opaque key taken from the path ("/save/" + key); empty when the route takes none.
  std::string pathKey;
};

enum class Access { Public, Session };
using Handler = std::function<Outcome(Call&)>;
using Authenticator = std::function<std::expected<Session, Failure>(std::string_view token)>;

class Router {
 public:
  Router(Server& server, std::string base, Authenticator authenticate);

  // A path ending in "{id}" takes the id from the path, one ending in "{key}" an opaque key.
  void get(const std::string& path, Access access, Handler handler);
  void post(const std::string& path, Access access, Handler handler);

 private:
  void add(bool isPost, const std::string& path, Access access, Handler handler);
  Server& server_;
  std::string base_;
  Authenticator authenticate_;
};

struct ServerLimits {
  // The largest body is a bookmark file of up to 10 MiB in a multipart form;
  // other forms are held to 8 MiB by the router.
  std::size_t maxBodyBytes = 11 << 20;
};

// CORS for the interface's origins (plus `extraOrigins`), preflight answers,
// size limits, and envelopes for unknown routes and uncaught failures.
void installHooks(Server& server, std::vector<std::string> extraOrigins, ServerLimits limits = {});

[[nodiscard]] bool originAllowed(std::string_view origin, const std::vector<std::string>& extraOrigins);

}  // namespace vantu::http
