// The main window on GTK 3 + WebKitGTK: an undecorated window whose web view shows the embedded
// interface from a private secure origin.
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string_view>
#include <utility>

#include "app/app_identity.h"
#include "app/build_info.h"
#include "app/page_scripts.h"
#include "assets/asset_lookup.h"
#include "platform/desktop_app.h"
#include "platform/linux/app_icon.h"
#include "platform/linux/popup_window.h"
#include "platform/user_dirs.h"

namespace vantu::shell {
namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr int kMinWidth = 1024;
constexpr int kMinHeight = 768;
// Registered in create as a secure, CORS-enabled scheme whose requests go to serveAsset.
constexpr const char* kAssetScheme = "vantu-app";

// Owns one GObject reference and drops it on destruction; it cannot be copied. create assigns ptr
// directly, handing over the reference that a *_new call returned.
template <typename T>
struct GObjectRef {
  T* ptr = nullptr;
  GObjectRef() = default;
  explicit GObjectRef(T* owned) : ptr(owned) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (ptr) g_object_unref(ptr);
  }
  T* get() const { return ptr; }
};

// Where a saved position lies on some monitor, in logical pixels; nothing when no monitor shows it
// (a monitor was unplugged since), so the window system places the window instead.
std::optional<std::pair<int, int>> onScreenPosition(const WindowState& s) {
  // Saved coordinates are in device pixels, so they are divided by each monitor's scale before
  // being compared with its logical geometry. For example, x = 3000 on a monitor with scale 2
  // gives 1500.
  GdkDisplay* display = gdk_display_get_default();
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(display, i);
    GdkRectangle g;
    gdk_monitor_get_geometry(monitor, &g);
    int scale = gdk_monitor_get_scale_factor(monitor);
    int x = s.x / scale, y = s.y / scale;
    if (x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height) return std::pair{x, y};
  }
  return std::nullopt;
}

// Four draws of eight hex digits each, taken from the lowest nibble upwards, give a 32-character
// key.
std::string randomKey() {
  std::random_device random;  // the system's entropy source
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (int i = 0; i < 4; ++i)
    for (unsigned word = random(), n = 0; n < 8; ++n, word >>= 4) key += kHex[word & 0xf];
  return key;
}

}  // namespace

struct DesktopApp::Impl {
  // create takes an extra reference, so the pointer stays valid after GTK destroys the widget.
  GtkWidget* window = nullptr;  // our own reference keeps it valid for calls from other threads
  // Set by the window's destroy handler; it stops a second destroy in close and the destructor,
  // and a second capture in quitSignal.
  bool closed = false;
  WebKitWebView* view = nullptr;
  GObjectRef<WebKitWebContext> context;
  GObjectRef<WebKitUserContentManager> content;
  // Holds a reference to the launch-link script until it is removed after the first finished load
  // or by openLibrary.
  WebKitUserScript* linkScript = nullptr;
  AssetTable assets = embeddedAssets();
  WindowState state;
  // Unix signal sources that point at this Impl; the destructor removes them first, so no signal
  // handler runs against a dying object.
  std::vector<guint> sources;
  std::string ownOrigin;  // the interface's origin; host scripts run only in its pages
  std::string bridgeKey;  // known only to those scripts, so other pages' calls are refused
  BridgeHandler bridge;

  ~Impl() {
    for (guint id : sources) g_source_remove(id);
    if (linkScript) webkit_user_script_unref(linkScript);
    if (window && !closed) gtk_widget_destroy(window);
    if (window) g_object_unref(window);
  }

  // The widget's integer scale factor, used to turn logical sizes into the device pixels that are
  // saved.
  int scale() const { return gtk_widget_get_scale_factor(window); }

  // A script run at document start in the interface's own pages only; the caller owns the reference.
  WebKitUserScript* addPageScript(const std::string& source) {
    // The match pattern limits the script to documents under ownOrigin, and only in the top frame.
    const std::string ownPages = ownOrigin + "/*";
    const char* allowed[] = {ownPages.c_str(), nullptr};
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr);
    webkit_user_content_manager_add_script(content.get(), script);
    return script;
  }

  // The content manager keeps the script, so this reference is dropped at once, unlike linkScript,
  // which has to be removed later.
  void addBootstrapScript(const LibraryRuntime& library) {
    webkit_user_script_unref(
        addPageScript(hostBootstrapScript(library.serviceOrigin, library.socketOrigin, bridgeKey)));
  }

  // The session token is fully percent-escaped (no reserved characters are allowed through), so a
  // token such as "a b&c" cannot add its own query parameters.
  std::string startAddress(const LibraryRuntime& library) const {
    std::string start = ownOrigin + "/";
    if (library.sessionToken) {
      gchar* token = g_uri_escape_string(library.sessionToken->c_str(), nullptr, FALSE);
      start += std::string("?token=") + token;
      g_free(token);
    }
    return start;
  }

  // Size only while in the normal state, so restoring a maximised window gives its old size back.
  void trackGeometry() {
    GdkWindow* gdk = gtk_widget_get_window(window);
    if (!gdk) return;
    auto flags = gdk_window_get_state(gdk);
    if (flags & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) return;
    int w, h, x, y;
    gtk_window_get_size(GTK_WINDOW(window), &w, &h);
    gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    state.width = w * scale();
    state.height = h * scale();
    state.x = x * scale();
    state.y = y * scale();
  }

  // Geometry first, then the maximized, fullscreen, visible and decorated flags, so the saved
  // state describes the window as the user last had it.
  void captureState() {
    trackGeometry();
    if (GdkWindow* gdk = gtk_widget_get_window(window)) {
      auto flags = gdk_window_get_state(gdk);
      state.maximized = flags & GDK_WINDOW_STATE_MAXIMIZED;
      state.fullscreen = flags & GDK_WINDOW_STATE_FULLSCREEN;
    }
    state.visible = gtk_widget_get_visible(window);
    state.decorated = gtk_window_get_decorated(GTK_WINDOW(window));
  }

  // A request without a path is served as "/", which resolves to the index page.
  static void serveAsset(WebKitURISchemeRequest* request, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto asset = loadAsset(impl->assets, path ? path : "/");
    if (asset) {
      respond(request, std::move(asset->body), asset->mimeType.c_str(), 200, "OK");
    } else if (asset.error() == AssetError::NotFound) {
      // A real status, so a missing script fails as a missing script.
      respond(request, {}, "text/plain; charset=utf-8", 404, "Not Found");
    } else {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "corrupt asset");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
    }
  }

  // The body moves to the heap, and the GBytes frees it when its last reference is released, so
  // the stream can still read after this returns without copying the bytes.
  static void respond(WebKitURISchemeRequest* request, std::vector<unsigned char> content, const char* mimeType,
                      int status, const char* reason) {
    auto* body = new std::vector<unsigned char>(std::move(content));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer b) { delete static_cast<std::vector<unsigned char>*>(b); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_content_type(response, mimeType);
    webkit_uri_scheme_response_set_status(response, status, reason);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  static WebKitWebView* automationWebView(WebKitAutomationSession*, gpointer self) {
    return static_cast<Impl*>(self)->view;
  }

  // The version is parsed as major.minor.micro, and any part that fails to parse stays 0, so "1.4"
  // is reported as 1.4.0.
  static void automationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, identity::kProductName);
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(buildInfo().version, "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // Every web view the session asks for is the main view, not a new one.
    g_signal_connect(session, "create-web-view", G_CALLBACK(automationWebView), self);
  }

  // The launch link belongs to the first document only; later documents start without it.
  static void loadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    // Only the first finished load removes the script; after that linkScript is null and later
    // loads return early.
    if (event != WEBKIT_LOAD_FINISHED || !impl->linkScript) return;
    webkit_user_content_manager_remove_script(impl->content.get(), impl->linkScript);
    webkit_user_script_unref(std::exchange(impl->linkScript, nullptr));
  }

  // Pop-ups share the content manager with the main view (WebKit ties related views together),
  // so a call is trusted only when it carries the key that only our own pages were given.
  static gboolean bridgeCall(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    char* text = jsc_value_to_json(message, 0);
    // Parsing never throws; text that is not JSON gives a value that is not an object and is
    // refused below.
    auto call = nlohmann::json::parse(text ? text : "null", nullptr, /*allow_exceptions=*/false);
    g_free(text);
    if (!impl->bridge || !call.is_object() || !call.contains("key") || call["key"] != impl->bridgeKey) {
      webkit_script_message_reply_return_error_message(reply, "the host does not answer this page");
      return TRUE;
    }
    // The key is removed before the call reaches the handler, so the handler never sees it.
    call.erase("key");
    auto result = impl->bridge(call.dump());
    if (!result) {
      webkit_script_message_reply_return_error_message(reply, result.error().c_str());
      return TRUE;
    }
    // The handler's reply text is turned back into a value in the message's own JavaScript
    // context.
    JSCValue* value = jsc_value_new_from_json(jsc_value_get_context(message), result->c_str());
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
  }

  // Only the app's own pages may raise system notifications; every other permission is refused.
  static gboolean permissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self) {
    const auto* impl = static_cast<Impl*>(self);
    const char* uri = webkit_web_view_get_uri(view);
    // The trailing "/" keeps an origin that only shares a prefix with ownOrigin (for example one
    // ending in a longer host name) from counting as our own.
    const bool ownPage = uri && std::string_view(uri).starts_with(impl->ownOrigin + "/");
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) && ownPage) {
      webkit_permission_request_allow(request);
    } else {
      webkit_permission_request_deny(request);
    }
    // Returning TRUE means the request is decided here rather than left to WebKit's default
    // handling.
    return TRUE;
  }

  // The app's origin starts with notifications granted, so the page never has to ask.
  static void initialiseNotifications(WebKitWebContext* context, gpointer self) {
    const auto* impl = static_cast<Impl*>(self);
    WebKitSecurityOrigin* own = webkit_security_origin_new_for_uri(impl->ownOrigin.c_str());
    GList* allowed = g_list_append(nullptr, own);
    webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
    g_list_free(allowed);
    webkit_security_origin_unref(own);
  }

  // Registered with no user data; the pop-up is built from the opener view alone.
  static WebKitWebView* createPopup(WebKitWebView* opener, WebKitNavigationAction*, gpointer) {
    return openPopupWindow(opener);
  }

  static gboolean configure(GtkWidget*, GdkEventConfigure*, gpointer self) {
    static_cast<Impl*>(self)->trackGeometry();
    // Returning FALSE lets GTK's own configure handling run as well.
    return FALSE;
  }

  static gboolean quitSignal(gpointer self) {
    auto* impl = static_cast<Impl*>(self);
    spdlog::info("Quitting on signal");
    // The source stays installed, so a repeated signal is ignored once closing has begun; the
    // destructor removes it.
    if (impl->closed) return G_SOURCE_CONTINUE;  // already closing; its state is captured
    impl->captureState();
    gtk_main_quit();
    return G_SOURCE_CONTINUE;
  }
};

DesktopApp::DesktopApp(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopApp::~DesktopApp() = default;

std::expected<std::unique_ptr<DesktopApp>, std::string> DesktopApp::create(const DesktopAppSetup& setup) {
  // Fails before any Impl exists when GTK cannot open a display.
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected("cannot open the display");
  g_set_prgname(identity::kIdentifier);
  g_set_application_name(identity::kProductName);

  auto impl = std::make_unique<Impl>();
  // Website data goes under the app's data folder and cache under the user cache folder, each in a
  // "webview" subfolder.
  const std::string dataDir = (appDataDir() / "webview").string();
  const std::string cacheDir =
      (std::filesystem::path(g_get_user_cache_dir()) / identity::kIdentifier / "webview").string();
  GObjectRef<WebKitWebsiteDataManager> data(webkit_website_data_manager_new(
      "base-data-directory", dataDir.c_str(), "base-cache-directory", cacheDir.c_str(), nullptr));
  // The data manager's local reference is released when create returns; the context keeps the one
  // it needs.
  impl->context.ptr = webkit_web_context_new_with_website_data_manager(data.get());
  WebKitWebContext* context = impl->context.get();

  // Callbacks get impl.get(); the pointer stays valid after the unique_ptr moves into DesktopApp,
  // because the Impl object itself never moves.
  webkit_web_context_register_uri_scheme(context, kAssetScheme, &Impl::serveAsset, impl.get(), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
  if (setup.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(&Impl::automationStarted), impl.get());
  }

  impl->content.ptr = webkit_user_content_manager_new();
  // The origin has to be set before any page script is added or notification permissions are
  // initialised, because both read it.
  impl->ownOrigin = setup.devServer ? identity::kDevServer : identity::kAssetOrigin;
  g_signal_connect(context, "initialize-notification-permissions", G_CALLBACK(&Impl::initialiseNotifications),
                   impl.get());
  // The key has to exist before the bootstrap script, which embeds it.
  impl->bridgeKey = randomKey();
  impl->addBootstrapScript(setup.library);
  // The "vantu" handler is registered without a world name, and its replies come back through
  // bridgeCall.
  webkit_user_content_manager_register_script_message_handler_with_reply(impl->content.get(), "vantu", nullptr);
  g_signal_connect(impl->content.get(), "script-message-with-reply-received::vantu", G_CALLBACK(&Impl::bridgeCall),
                   impl.get());
  if (setup.launchLink) impl->linkScript = impl->addPageScript(launchLinkScript(*setup.launchLink));

  WebKitSettings* settings = webkit_settings_new();
  // Developer tools are enabled only when the interface comes from the development server.
  webkit_settings_set_enable_developer_extras(settings, setup.devServer);
  impl->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            impl->content.get(), "settings", settings, "is-controlled-by-automation",
                                            setup.automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_signal_connect(impl->view, "load-changed", G_CALLBACK(&Impl::loadChanged), impl.get());
  g_signal_connect(impl->view, "create", G_CALLBACK(&Impl::createPopup), nullptr);
  g_signal_connect(impl->view, "permission-request", G_CALLBACK(&Impl::permissionRequest), impl.get());
  // The page (or an automation session) asking to close its view closes the app.
  g_signal_connect(impl->view, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                     auto* impl = static_cast<Impl*>(self);
                     impl->captureState();
                     gtk_widget_destroy(impl->window);
                   }),
                   impl.get());

  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // This extra reference is the one that Impl's destructor and closed flag manage.
  impl->window = GTK_WIDGET(g_object_ref(window));
  gtk_window_set_title(window, identity::kProductName);
  GdkGeometry limits{};
  limits.min_width = kMinWidth;
  limits.min_height = kMinHeight;
  // Only the minimum size is hinted, so the user cannot shrink the window below 1024×768.
  gtk_window_set_geometry_hints(window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(window, TRUE);
  GdkPixbuf* icon = drawAppIcon(32);
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);

  const WindowState saved = setup.savedState.value_or(WindowState{});
  // Without a saved state the window starts undecorated.
  gtk_window_set_decorated(window, setup.savedState ? saved.decorated : FALSE);
  if (setup.savedState) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    // The default size uses the primary monitor's scale, then the first monitor's, then 1; a saved
    // width of 2400 at scale 2 becomes 1200.
    int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    gtk_window_set_default_size(window, saved.width / scale, saved.height / scale);
    // The window is moved only when some monitor still shows the saved point.
    if (auto pos = onScreenPosition(saved)) gtk_window_move(window, pos->first, pos->second);
    if (saved.maximized) gtk_window_maximize(window);
    if (saved.fullscreen) gtk_window_fullscreen(window);
  } else {
    gtk_window_set_default_size(window, kDefaultWidth, kDefaultHeight);
  }
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(impl->view));
  g_signal_connect(window, "configure-event", G_CALLBACK(&Impl::configure), impl.get());
  // Captured before the window goes: destroying it hides it first, which is not what to restore.
  g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<Impl*>(self)->captureState();
                     return FALSE;
                   }),
                   impl.get());
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<Impl*>(self)->closed = true;
                     // Quits only while a main loop is running, so a destroy outside run does not
                     // call gtk_main_quit without a loop.
                     if (gtk_main_level() > 0) gtk_main_quit();
                   }),
                   impl.get());

  // Loading starts before the window is shown, whether or not it will be visible.
  webkit_web_view_load_uri(impl->view, impl->startAddress(setup.library).c_str());
  if (!setup.savedState || saved.visible) {
    gtk_widget_show_all(impl->window);
    gtk_window_present(window);
  } else {
    // For a window saved as hidden, only the view is marked visible and the window stays hidden
    // until present.
    gtk_widget_show(GTK_WIDGET(impl->view));
  }
  // Records an initial state, so lastWindowState has values even if no configure event ever
  // arrives.
  impl->captureState();
  impl->sources.push_back(g_unix_signal_add(SIGINT, &Impl::quitSignal, impl.get()));
  impl->sources.push_back(g_unix_signal_add(SIGTERM, &Impl::quitSignal, impl.get()));
  return std::unique_ptr<DesktopApp>(new DesktopApp(std::move(impl)));
}

std::expected<void, std::string> DesktopApp::checkNativeWindow() const {
  // Any other GDK backend fails the check; a build without X11 or Wayland always fails it.
  GdkDisplay* display = gtk_widget_get_display(impl_->window);
#ifdef GDK_WINDOWING_X11
  if (GDK_IS_X11_DISPLAY(display)) return {};
#endif
#ifdef GDK_WINDOWING_WAYLAND
  if (GDK_IS_WAYLAND_DISPLAY(display)) return {};
#endif
  (void)display;
  return std::unexpected("unsupported platform");
}

// X11 and Wayland compositors draw the frame of undecorated windows themselves.
void DesktopApp::extendFrameIntoClientArea() {}

namespace {

struct MainThreadCall {
  GObjectRef<GtkWidget> window;
  GObjectRef<WebKitWebView> view;
  std::string script;
};

}  // namespace

// The view's reference is taken on the calling thread and released by the destroy notify after the
// idle callback has run on the main loop.
void DesktopApp::emit(std::string event, std::string payload) {
  auto* call = new MainThreadCall;
  call->view.ptr = WEBKIT_WEB_VIEW(g_object_ref(impl_->view));
  call->script = emitEventScript(event, payload);
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer data) -> gboolean {
        auto* c = static_cast<MainThreadCall*>(data);
        // The script's result value is discarded, and only failures are logged.
        webkit_web_view_evaluate_javascript(
            c->view.get(), c->script.c_str(), -1, nullptr, nullptr, nullptr,
            +[](GObject* view, GAsyncResult* result, gpointer) {
              GError* error = nullptr;
              if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error))
                g_object_unref(value);
              if (error) {
                spdlog::warn("Could not deliver a host event to the page: {}", error->message);
                g_error_free(error);
              }
            },
            nullptr);
        return G_SOURCE_REMOVE;
      },
      call, +[](gpointer data) { delete static_cast<MainThreadCall*>(data); });
}

void DesktopApp::present() {
  auto* call = new MainThreadCall;
  call->window.ptr = GTK_WIDGET(g_object_ref(impl_->window));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer data) -> gboolean {
        auto* c = static_cast<MainThreadCall*>(data);
        // An unrealized window is left alone.
        if (gtk_widget_get_realized(c->window.get())) {
          gtk_widget_show(c->window.get());
          gtk_window_present(GTK_WINDOW(c->window.get()));
        }
        return G_SOURCE_REMOVE;
      },
      call, +[](gpointer data) { delete static_cast<MainThreadCall*>(data); });
}

void DesktopApp::minimize() { gtk_window_iconify(GTK_WINDOW(impl_->window)); }
void DesktopApp::maximize() { gtk_window_maximize(GTK_WINDOW(impl_->window)); }
void DesktopApp::unmaximize() { gtk_window_unmaximize(GTK_WINDOW(impl_->window)); }
bool DesktopApp::isMaximized() const { return gtk_window_is_maximized(GTK_WINDOW(impl_->window)); }

// Opening holds the raw Impl pointer, which is valid for as long as the DesktopApp exists.
void DesktopApp::openLibrary(LibraryRuntime library) {
  struct Opening {
    Impl* impl;
    LibraryRuntime library;
  };
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      +[](gpointer data) -> gboolean {
        auto* opening = static_cast<Opening*>(data);
        Impl* impl = opening->impl;
        // The old origins and a launch link not yet taken go with the old interface.
        webkit_user_content_manager_remove_all_scripts(impl->content.get());
        if (impl->linkScript) webkit_user_script_unref(std::exchange(impl->linkScript, nullptr));
        impl->addBootstrapScript(opening->library);
        webkit_web_view_load_uri(impl->view, impl->startAddress(opening->library).c_str());
        return G_SOURCE_REMOVE;
      },
      new Opening{impl_.get(), std::move(library)}, +[](gpointer data) { delete static_cast<Opening*>(data); });
}

// Later, so a bridge call that closes the window can still be answered.
void DesktopApp::close() {
  g_idle_add(
      +[](gpointer self) -> gboolean {
        auto* impl = static_cast<Impl*>(self);
        // If the window is already destroyed, nothing is captured or destroyed again.
        if (!impl->closed) {
          impl->captureState();
          gtk_widget_destroy(impl->window);
        }
        return G_SOURCE_REMOVE;
      },
      impl_.get());
}

void DesktopApp::startDragging() {
  GdkDisplay* display = gtk_widget_get_display(impl_->window);
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  int x = 0, y = 0;
  // The pointer's screen position and button 1 start the move, so the window follows a press of
  // the primary button.
  gdk_device_get_position(pointer, nullptr, &x, &y);
  gtk_window_begin_move_drag(GTK_WINDOW(impl_->window), 1, x, y, GDK_CURRENT_TIME);
}

void DesktopApp::setBridgeHandler(BridgeHandler handler) { impl_->bridge = std::move(handler); }

std::expected<void, std::string> DesktopApp::run() {
  // Blocks until gtk_main_quit is called by the destroy handler or quitSignal; it always reports
  // success.
  gtk_main();
  return {};
}

// A copy of the state last captured, which is still available after the window is gone.
WindowState DesktopApp::lastWindowState() const { return impl_->state; }

void showStartupError(const std::string& summary, const std::string& detail) {
  // When no display can be opened, it returns without telling the user anything.
  if (!gtk_init_check(nullptr, nullptr)) return;
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_CLOSE, "%s", summary.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", detail.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), identity::kProductName);
  // Runs a nested loop until the dialog is dismissed, which is what makes this call block.
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
}

}  // namespace vantu::shell
