/*
 * Draws the application icon with cairo at any square size and returns it as a new pixbuf. It
 * fills a rounded square with a vertical gradient, then strokes a "V" on top, with every dimension
 * scaled from the size. For a size of 32, the corner radius is 7.04 px and the stroke is 4.16 px
 * wide.
 */
#include "platform/linux/app_icon.h"

#include <cairo.h>
#include <gdk/gdk.h>

#include <numbers>

namespace vantu::shell {

// A rounded tile in the theme blue carrying a white "V".
GdkPixbuf* drawAppIcon(int size) {
  // An ARGB32 surface keeps the transparency outside the rounded corners.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const double s = size;
  const double r = s * 0.22;
  const double pi = std::numbers::pi;

  // Four quarter arcs, clockwise from the top-right corner, each centred r in from its corner,
  // make a rounded square of radius r = 22% of the side.
  cairo_new_sub_path(cr);
  cairo_arc(cr, s - r, r, r, -pi / 2, 0);
  cairo_arc(cr, s - r, s - r, r, 0, pi / 2);
  cairo_arc(cr, r, s - r, r, pi / 2, pi);
  cairo_arc(cr, r, r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
  // The gradient runs from y = 0 to y = s, so the first colour stop is at the top and the second
  // at the bottom.
  cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, s);
  cairo_pattern_add_color_stop_rgb(fill, 0, 0x60 / 255.0, 0x74 / 255.0, 1.0);
  cairo_pattern_add_color_stop_rgb(fill, 1, 0x2c / 255.0, 0x46 / 255.0, 0xf1 / 255.0);
  cairo_set_source(cr, fill);
  cairo_fill(cr);
  cairo_pattern_destroy(fill);

  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, s * 0.13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The V's points lie at fractions of the side; at size 32 they are (8.96, 9.6), (16, 23.04) and
  // (23.04, 9.6).
  cairo_move_to(cr, s * 0.28, s * 0.30);
  cairo_line_to(cr, s * 0.50, s * 0.72);
  cairo_line_to(cr, s * 0.72, s * 0.30);
  cairo_stroke(cr);

  cairo_destroy(cr);
  // Flushing is required before the pixels are read from the surface; the pixbuf holds its own
  // copy, so the surface can be destroyed afterwards.
  cairo_surface_flush(surface);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return pixbuf;
}

}  // namespace vantu::shell
