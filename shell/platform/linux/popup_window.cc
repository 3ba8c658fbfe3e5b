#include "platform/linux/popup_window.h"

#include <gtk/gtk.h>

namespace vantu::shell {
namespace {

constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 640;

void showWhenReady(WebKitWebView* view, gpointer window) {
  GdkRectangle geometry{0, 0, 0, 0};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &geometry);
  gtk_window_set_default_size(GTK_WINDOW(window), geometry.width > 0 ? geometry.width : kDefaultWidth,
                              geometry.height > 0 ? geometry.height : kDefaultHeight);
  gtk_widget_show_all(GTK_WIDGET(window));
}

void followTitle(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(window), title ? title : "");
}

}  // namespace

WebKitWebView* openPopupWindow(WebKitWebView* opener) {
  // A related view shares the opener's process, content manager and automation; the host's
  // scripts still stay out of it, as they run only on the interface's own origin.
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(opener));

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(opener))));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(view, "ready-to-show", G_CALLBACK(showWhenReady), window);
  g_signal_connect(view, "notify::title", G_CALLBACK(followTitle), window);
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  return view;
}

}  // namespace vantu::shell
