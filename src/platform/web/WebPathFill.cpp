// Fills paths of lines and arcs in one colour on 32-bit premultiplied ARGB images, with the
// coverage of each pixel worked out exactly across and from 8 rows of samples down: the few cairo
// calls the engine makes, for the page (see compat/cairo.h).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// Rows lie back to back without padding, which is why the stride is exactly width times 4.
struct _cairo_surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

struct _cairo {
    struct Point {
        double x = 0.0;
        double y = 0.0;
    };
    cairo_surface_t* target = nullptr;
    std::vector<std::vector<Point>> paths; // closed or not, each is filled as closed
    // The next point opens a new path. Waiting for that point means repeated calls that end or
    // begin a path leave no empty ones behind.
    bool startNew = true;
    double red = 0.0, green = 0.0, blue = 0.0, alpha = 1.0;

    void Add(double x, double y) {
        if (startNew || paths.empty()) paths.emplace_back();
        startNew = false;
        paths.back().push_back({x, y});
    }
};

extern "C" {

// The format is ignored: pixels are 32-bit whatever is asked for. They start fully transparent,
// and a negative size becomes 0.
cairo_surface_t* cairo_image_surface_create(cairo_format_t, int width, int height) {
    auto* s = new cairo_surface_t;
    s->width = std::max(0, width);
    s->height = std::max(0, height);
    s->pixels.assign(static_cast<std::size_t>(s->width) * s->height, 0u);
    return s;
}

cairo_status_t cairo_surface_status(cairo_surface_t* surface) { return surface ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_NO_MEMORY; }
void cairo_surface_flush(cairo_surface_t*) {}
unsigned char* cairo_image_surface_get_data(cairo_surface_t* s) { return reinterpret_cast<unsigned char*>(s->pixels.data()); }
int cairo_image_surface_get_stride(cairo_surface_t* s) { return s->width * 4; }
void cairo_surface_destroy(cairo_surface_t* s) { delete s; }

// The target is borrowed, not counted: cairo_destroy leaves it alone, and it must still exist at
// each cairo_fill.
cairo_t* cairo_create(cairo_surface_t* target) {
    auto* cr = new cairo_t;
    cr->target = target;
    return cr;
}

void cairo_destroy(cairo_t* cr) { delete cr; }
void cairo_new_sub_path(cairo_t* cr) { cr->startNew = true; }
void cairo_move_to(cairo_t* cr, double x, double y) {
    cr->startNew = true;
    cr->Add(x, y);
}
void cairo_line_to(cairo_t* cr, double x, double y) { cr->Add(x, y); }

// Adds points to the current path, so arcs called in a row are joined by straight lines, as the
// corners of a rounded box need. An end angle below the start is raised by full turns: 1.5 pi to 0
// becomes 1.5 pi to 2 pi, a quarter turn.
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2) {
    while (angle2 < angle1) angle2 += 2.0 * M_PI;
    // Segments short enough that the chord strays under a tenth of a pixel from the circle.
    const double step = radius > 0.1 ? 2.0 * std::acos(std::max(-1.0, 1.0 - 0.1 / radius)) : M_PI;
    // For radius 10 the step is about 0.283 radians, so a full circle takes 23 segments. The floor
    // of 1e-3 bounds the count for huge radii, and at least one segment keeps the division by n
    // valid when both angles are equal.
    const int n = std::max(1, static_cast<int>(std::ceil((angle2 - angle1) / std::max(step, 1e-3))));
    for (int i = 0; i <= n; ++i) {
        const double a = angle1 + (angle2 - angle1) * i / n;
        cr->Add(xc + radius * std::cos(a), yc + radius * std::sin(a));
    }
}

void cairo_close_path(cairo_t* cr) { cr->startNew = true; }

void cairo_set_source_rgba(cairo_t* cr, double red, double green, double blue, double alpha) {
    cr->red = red;
    cr->green = green;
    cr->blue = blue;
    cr->alpha = alpha;
}

// Non-zero winding, as cairo fills by default.
void cairo_fill(cairo_t* cr) {
    cairo_surface_t* s = cr->target;
    if (!s || s->width == 0 || s->height == 0) {
        // The path is used up even when there is nothing to paint on, as after a normal fill.
        cr->paths.clear();
        return;
    }
    constexpr int kRows = 8;
    struct Crossing {
        double x;
        int winding;
    };
    std::vector<double> coverage(static_cast<std::size_t>(s->width) + 1);
    std::vector<Crossing> crossings;
    for (int y = 0; y < s->height; ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0);
        for (int row = 0; row < kRows; ++row) {
            // Samples sit at the middle of each eighth, from y + 0.0625 to y + 0.9375.
            const double sy = y + (row + 0.5) / kRows;
            crossings.clear();
            for (const auto& path : cr->paths) {
                for (std::size_t i = 0; i < path.size(); ++i) {
                    const auto& a = path[i];
                    const auto& b = path[(i + 1) % path.size()];
                    // A point exactly on the sample row counts as above it, so a corner shared by
                    // two edges is not counted twice. Level edges are skipped here too, which
                    // keeps the division below from being by zero.
                    if ((a.y <= sy) == (b.y <= sy)) continue;
                    const double x = a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y);
                    crossings.push_back({x, b.y > a.y ? 1 : -1});
                }
            }
            std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
            int winding = 0;
            // The sum of windings holds from one crossing to the next. An inner path running the
            // opposite way brings it back to 0 and leaves a hole; one running the same way makes
            // it 2 and stays filled.
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += crossings[i].winding;
                if (winding == 0) continue;
                const double x0 = std::clamp(crossings[i].x, 0.0, static_cast<double>(s->width));
                const double x1 = std::clamp(crossings[i + 1].x, 0.0, static_cast<double>(s->width));
                // Each pixel gains the width of the span inside it, as an eighth share. A span
                // from 2.25 to 4.5 adds 0.75/8 to pixel 2, 1/8 to pixel 3 and 0.5/8 to pixel 4.
                for (int px = static_cast<int>(x0); px < s->width && px < x1; ++px)
                    coverage[px] += (std::min(x1, px + 1.0) - std::max(x0, static_cast<double>(px))) / kRows;
            }
        }
        for (int x = 0; x < s->width; ++x) {
            const double a = std::clamp(coverage[x], 0.0, 1.0) * cr->alpha;
            if (a <= 0.0) continue;
            std::uint32_t& p = s->pixels[static_cast<std::size_t>(y) * s->width + x];
            // Blends source over destination for one channel. Colours are multiplied by a first
            // because the pixels are premultiplied: opaque red covering half of an empty pixel
            // stores 128 in both alpha and red. All four channels read the old p before it is
            // replaced.
            auto over = [&](double source, int shift) {
                const double dst = ((p >> shift) & 0xFFu) / 255.0;
                return static_cast<std::uint32_t>(std::lround(std::clamp(source + dst * (1.0 - a), 0.0, 1.0) * 255.0)) << shift;
            };
            p = over(a, 24) | over(cr->red * a, 16) | over(cr->green * a, 8) | over(cr->blue * a, 0);
        }
    }
    cr->paths.clear();
}
}
