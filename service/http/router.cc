/*
 * Turns each API route into a regex registered on the Server and wraps its handler so every
 * request takes the same path. Multipart parts are split into text fields and file uploads, and
 * query and body fields are merged into Params. A path id or key is taken from the regex's first
 * capture, a session is checked when the route asks for one, and the Outcome is written as an
 * envelope, a file or an event stream before one log line. POST routes read their own body through
 * a ContentReader. installHooks adds CORS, preflight answers, and envelopes for errors and
 * exceptions on the same Server.
 */
#include "http/router.h"
#include "http/log_text.h"
#include "http/server.h"
#include "http/url_text.h"

#include <malloc.h>

#include <chrono>

#include <httplib.h>
#include <spdlog/spdlog.h>

namespace vantu::http {
namespace {

// A route path ends in at most one of these placeholders; add swaps it for a capture group, so
// req.matches[1] holds the value.
constexpr std::string_view kIdSuffix = "{id}";
constexpr std::string_view kKeySuffix = "{key}";
// Form bodies keep the smaller limit; only multipart forms (bookmark files) may be larger.
constexpr std::size_t kMaxFormBodyBytes = 8 << 20;
// Past this many body bytes a request's freed memory is handed back to the system.
constexpr std::size_t kTrimAfterBytes = 1 << 20;

// The HTTP status is left as the caller set it, so a caller that wants 413 sets it before writing.
void writeEnvelope(httplib::Response& res, const Outcome& outcome) {
  res.set_content(envelope(outcome), "application/json; charset=utf-8");
}

// The stream callback runs once inside the provider and pushes chunks until it returns. Each write
// answers false once the sink stops being writable, and done() ends the chunked body. The provider
// reports success even when the client left early.
void writeStream(httplib::Response& res, EventStream stream) {
  res.set_header("Cache-Control", "no-cache");
  res.set_chunked_content_provider("text/event-stream; charset=utf-8", [stream = std::move(stream)](
                                                                           std::size_t, httplib::DataSink& sink) {
    stream([&sink](std::string_view chunk) { return sink.is_writable() && sink.write(chunk.data(), chunk.size()); });
    sink.done();
    return true;
  });
}

void writeReply(httplib::Response& res, const Outcome& outcome) {
  // A stream wins over a file. A failed outcome, or one with neither a stream nor a file, is sent
  // as an envelope, and outcome is tested before it is dereferenced.
  if (outcome && outcome->stream) return writeStream(res, outcome->stream);
  if (!outcome || !outcome->file) return writeEnvelope(res, outcome);
  const FileBody& file = *outcome->file;
  if (!file.fileName.empty()) {
    // The name is ours (already sanitised), but quoted and ASCII-only for the header.
    std::string ascii;
    // Every byte of a multi-byte UTF-8 character falls outside 0x20..0x7e, so `résumé "v2".pdf`
    // becomes `r__sum__ _v2_.pdf`.
    for (char c : file.fileName) ascii += (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') ? c : '_';
    res.set_header("Content-Disposition", "attachment; filename=\"" + ascii + "\"");
  }
  res.set_content(file.bytes, file.contentType);
}

bool isFormBody(const httplib::Request& req) {
  // starts_with lets a charset parameter after the type still count; multipart bodies never take
  // this path.
  return req.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded");
}

// Query values and form fields (urlencoded or multipart text fields) read the
// same way; the body wins on a clash.
Params collectParams(const httplib::Request& req, const std::string& body,
                     std::multimap<std::string, std::string> values) {
  // The body's fields, plus any multipart text fields passed in, are entered first, and a query
  // value is added only for keys not already present. Example: `?x=1` with body `x=2` yields only
  // x=2.
  if (isFormBody(req) && !body.empty()) parseQueryText(body, values);
  for (const auto& [key, value] : req.params) {
    if (!values.contains(key)) values.emplace(key, value);
  }
  return Params(std::move(values));
}

// Reads a POST body (form or multipart) and hands it to the route; returns the bytes
// read, which are freed by the time it returns.
template <class Wrapped>
std::size_t readBodyAndHandle(const Wrapped& wrapped, const httplib::Request& req, httplib::Response& res,
                              const httplib::ContentReader& reader) {
  std::string body;
  std::vector<Upload> parts;
  std::size_t received = 0;
  // Each part header opens a new Upload, and the data that follows is appended to it. The 8 MiB
  // form cap is not applied here; only the server's payload limit bounds multipart bodies.
  if (req.is_multipart_form_data()) {
    reader(
        [&parts](const httplib::MultipartFormData& header) {
          parts.push_back({header.name, header.filename, {}});
          return true;
        },
        [&parts, &received](const char* data, std::size_t size) {
          parts.back().content.append(data, size);
          received += size;
          return true;
        });
  } else {
    // Returning false stops the read. received includes the rejected chunk, so a 9 MiB form that
    // gets a 413 still triggers the memory trim.
    const bool complete = reader([&body, &received](const char* data, std::size_t size) {
      received += size;
      if (body.size() + size > kMaxFormBodyBytes) return false;
      body.append(data, size);
      return true;
    });
    // The route's handler never runs for an oversized form.
    if (!complete) {
      res.status = 413;
      writeEnvelope(res, fail(Code::BadRequest, "Request body is too large"));
      return received;
    }
  }
  wrapped(req, res, body, std::move(parts));
  return received;
}

}  // namespace

Router::Router(Server& server, std::string base, Authenticator authenticate)
    : server_(server), base_(std::move(base)), authenticate_(std::move(authenticate)) {}

void Router::get(const std::string& path, Access access, Handler handler) {
  add(false, path, access, std::move(handler));
}

void Router::post(const std::string& path, Access access, Handler handler) {
  add(true, path, access, std::move(handler));
}

// The pattern must match the whole path. Example: base "/api" and path
// "/search_engine/delete/{id}" give "/api/search_engine/delete/([^/]*)".
void Router::add(bool isPost, const std::string& path, Access access, Handler handler) {
  std::string pattern = base_ + path;
  const bool takesId = pattern.ends_with(kIdSuffix);
  // The id capture accepts any segment, even an empty one, so a malformed id becomes a parameter
  // failure rather than a 404. The key capture is narrow, so any other shape of key does not match
  // the route at all.
  if (takesId) pattern.replace(pattern.size() - kIdSuffix.size(), kIdSuffix.size(), "([^/]*)");
  const bool takesKey = pattern.ends_with(kKeySuffix);
  if (takesKey) pattern.replace(pattern.size() - kKeySuffix.size(), kKeySuffix.size(), "([A-Za-z0-9_-]{1,128})");
  auto wrapped = [this, access, takesId, takesKey, handler = std::move(handler)](
                     const httplib::Request& req, httplib::Response& res, const std::string& body,
                     std::vector<Upload> parts) {
    // The timing covers field splitting, parameter parsing, authentication, the handler and
    // setting the reply. It does not cover a stream's body, which runs later in the server.
    const auto started = std::chrono::steady_clock::now();
    std::multimap<std::string, std::string> fields;
    std::vector<Upload> uploads;
    for (auto& part : parts) {
      // A part with an empty file name is a text field and is read like a query value; a part with
      // a file name becomes an upload.
      if (part.fileName.empty()) {
        fields.emplace(part.name, std::move(part.content));
      } else {
        uploads.push_back(std::move(part));
      }
    }
    Call call{req, collectParams(req, body, std::move(fields)), {}, 0, std::move(uploads), {}};
    if (takesKey) call.pathKey = req.matches[1].str();
    Outcome outcome = fail(Code::Unknown, "Unknown Error");
    if (takesId) {
      auto parsed = parseId(req.matches[1].str());
      call.pathId = parsed.value_or(0);
      // pathId stays 0, and the rejection recorded in params stops the request at the failure
      // check below, before any session lookup or handler.
      if (!parsed) call.params.reject("the path does not end in a valid id");
    }
    // Parameter failures are answered before authentication, so an unauthenticated request with
    // bad parameters gets the parameter error.
    if (auto failure = call.params.failure()) {
      outcome = std::unexpected(*failure);
    } else if (access == Access::Session) {
      // The whole Authorization header value is passed on, and an empty string when it is absent;
      // the authenticator decides what it accepts.
      auto session = authenticate_(req.get_header_value("Authorization"));
      if (session) {
        call.session = *session;
        outcome = handler(call);
      } else {
        outcome = std::unexpected(session.error());
      }
    } else {
      outcome = handler(call);
    }
    writeReply(res, outcome);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // The path only: query strings can carry codes and addresses.
    spdlog::info("{} {} -> {} ({} ms)", logSafe(req.method), logSafe(req.path),
                 outcome ? 200 : static_cast<int>(outcome.error().code), ms);
  };
  if (isPost) {
    // Reading the body here rather than letting the server do it: the packaged
    // library refuses form bodies over 8 KiB, which long memos and clips exceed.
    // The server's payload limit still applies while reading.
    server_.onPost(
        pattern, [wrapped](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
          const std::size_t received = readBodyAndHandle(wrapped, req, res, reader);
          // A large body leaves freed memory in this thread's arena: give it back.
          if (received >= kTrimAfterBytes) malloc_trim(0);
        });
  } else {
    server_.onGet(pattern, [wrapped](const httplib::Request& req, httplib::Response& res) {
      // GET routes see query parameters only: no body and no parts.
      wrapped(req, res, std::string(), {});
    });
  }
}

bool originAllowed(std::string_view origin, const std::vector<std::string>& extraOrigins) {
  if (origin == "vantu-app://localhost") return true;
  for (std::string_view local : {"http://127.0.0.1", "http://localhost"}) {
    if (origin == local) return true;
    if (origin.starts_with(local) && origin.size() > local.size() + 1 && origin[local.size()] == ':' &&
        origin.substr(local.size() + 1).find_first_not_of("0123456789") == std::string_view::npos) {
      return true;
    }
  }
  for (const auto& extra : extraOrigins) {
    if (origin == extra) return true;
  }
  return false;
}

void installHooks(Server& server, std::vector<std::string> extraOrigins, ServerLimits limits) {
  server.setPayloadMaxLength(limits.maxBodyBytes);
  // Allowed origins get the CORS headers on every request, not just preflights. The origin is
  // echoed rather than "*" because credentials are allowed, and Vary keeps caches from reusing the
  // reply for another origin.
  server.setPreRouting([extraOrigins = std::move(extraOrigins)](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    const bool allowed = !origin.empty() && originAllowed(origin, extraOrigins);
    if (allowed) {
      res.set_header("Access-Control-Allow-Origin", origin);
      res.set_header("Vary", "Origin");
      res.set_header("Access-Control-Allow-Credentials", "true");
    }
    // Non-preflight requests go on to routing even from disallowed origins; they simply carry no
    // CORS headers.
    if (req.method != "OPTIONS") return Server::HookResult::Unhandled;
    if (!allowed) {
      res.status = 403;
      return Server::HookResult::Handled;
    }
    res.status = 204;
    // PUT, DELETE and Content-MD5: the upload host's part uploads and presigned PUTs.
    res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, DELETE, OPTIONS");
    res.set_header("Access-Control-Allow-Headers",
                   "Authorization, Content-Type, cancelKey, auth, X-Requested-With, Content-MD5");
    // Browsers may cache this preflight answer for 600 seconds.
    res.set_header("Access-Control-Max-Age", "600");
    return Server::HookResult::Handled;
  });
  server.setErrorHandler([](const httplib::Request& req, httplib::Response& res) {
    // Handlers outside the API (the upload host) answer errors in their own format.
    if (req.method == "OPTIONS" || !res.body.empty()) return;
    // 404 maps to NotFound and 413 to the size message; every other status, such as 400, 414 or
    // 431, is reported as a malformed request.
    const Code code = res.status == 404 ? Code::NotFound : Code::BadRequest;
    std::string message = res.status == 404   ? "No such endpoint"
                          : res.status == 413 ? "Request body is too large"
                                              : "Malformed request";
    writeEnvelope(res, fail(code, std::move(message)));
  });
  // Server::dispatch has already reset the response, so only the log line and the 500 envelope
  // remain to be set here.
  server.setExceptionHandler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      spdlog::error("{} {} failed: {}", logSafe(req.method), logSafe(req.path), logSafe(e.what()));
    } catch (...) {
      spdlog::error("{} {} failed", logSafe(req.method), logSafe(req.path));
    }
    res.status = 500;
    writeEnvelope(res, fail(Code::Unknown, "Unknown Error"));
  });
}

}  // namespace vantu::http
