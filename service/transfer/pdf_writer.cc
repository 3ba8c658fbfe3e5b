/*
 * Renders sections of text into an A4 PDF held in memory. writePdf drives a Cairo PDF surface
 * whose output callback appends every chunk to one std::string, and a single Page whose vertical
 * position carries over from block to block and section to section. Pango lays each block out to
 * the width between the margins, and the lines are then drawn one at a time so that a page break
 * can fall between any two of them.
 */
#include "transfer/pdf_writer.h"

#include <memory>

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

namespace vantu::transfer {
namespace {

// Sizes are in PDF points, so text spans 595.276 - 2 × 56 = 483.276 points across.
constexpr double kPageWidth = 595.276;  // A4 in points
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 56;
constexpr double kGap = 10;

// The closure is the std::string in writePdf. Reporting success for every chunk keeps Cairo
// writing.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
struct FontDeleter {
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
};

// Lays out one block of text from `y` on, breaking pages between lines.
class Page {
 public:
  explicit Page(cairo_t* cr) : cr_(cr) {}

  // An empty text draws nothing and adds no gap, so a section without a subtitle closes up. `red`
  // gives a red-tinted grey: 0.1 yields (0.1, 0.02, 0.02) and 0.45 yields (0.45, 0.09, 0.09).
  void block(const std::string& text, const char* font, double red) {
    if (text.empty()) return;
    std::unique_ptr<PangoLayout, LayoutDeleter> layout(pango_cairo_create_layout(cr_));
    std::unique_ptr<PangoFontDescription, FontDeleter> description(pango_font_description_from_string(font));
    pango_layout_set_font_description(layout.get(), description.get());
    pango_layout_set_width(layout.get(), static_cast<int>((kPageWidth - 2 * kMargin) * PANGO_SCALE));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    // Pango refuses invalid UTF-8; stored text may carry some.
    gchar* valid = g_utf8_make_valid(text.c_str(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout.get(), valid, -1);
    g_free(valid);
    cairo_set_source_rgb(cr_, red, 0.2 * red, 0.2 * red);
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      const double height = static_cast<double>(logical.height) / PANGO_SCALE;
      // A line that would cross the bottom margin starts a new page. A line already at the top of
      // a page is drawn anyway, even if it is taller than the space, so no empty page is left
      // behind.
      if (y_ + height > kPageHeight - kMargin && y_ > kMargin) newPage();
      // Cairo draws a layout line from its baseline, so the baseline's offset inside the line's
      // box is added to the top y.
      const double baseline = static_cast<double>(pango_layout_iter_get_baseline(iter) - logical.y) / PANGO_SCALE;
      cairo_move_to(cr_, kMargin + static_cast<double>(logical.x) / PANGO_SCALE, y_ + baseline);
      pango_cairo_show_layout_line(cr_, pango_layout_iter_get_line_readonly(iter));
      y_ += height;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
    y_ += kGap;
  }

  void newPage() {
    cairo_show_page(cr_);
    y_ = kMargin;
  }

 private:
  cairo_t* cr_;
  double y_ = kMargin;
};

}  // namespace

std::optional<std::string> writePdf(const std::vector<PdfSection>& sections) {
  std::string bytes;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidth, kPageHeight));
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    Page page(cr.get());
    for (std::size_t i = 0; i < sections.size(); ++i) {
      // Only later sections call newPage, so the first section starts on the first page instead of
      // after a blank one.
      if (i > 0) page.newPage();
      page.block(sections[i].title, "Sans Bold 16", 0.1);
      page.block(sections[i].subtitle, "Sans 9", 0.45);
      page.block(sections[i].body, "Sans 11", 0.1);
    }
    // Finishing flushes all remaining output into `bytes`. Only after that does the status tell
    // whether writing failed.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  return bytes;
}

}  // namespace vantu::transfer
