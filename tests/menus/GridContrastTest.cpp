// The level numbers of the grid read on their tiles: wherever a number's digits fall on an open
// or a locked cell picture, each colour the number can take there has a contrast of at least
// 4.5:1 with the picture (WCAG relative luminance). A pixel the picture leaves partly see-through
// is taken over the worse of a black and a white backdrop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/render/Material.h"
#include "engine/resources/ResourceStore.h"

namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Case {
    const char* picture;
    const char* state;
    double r, g, b;  // the number's colour in that state
};

TEST(GridContrast, EveryCellNumberReadsOnItsTile) {
    const Case cases[] = {
        {"Ui/Grid/cell_frame", "open", 0.99, 0.91, 0.82},
        {"Ui/Grid/cell_frame", "open, last played", 0.0, 1.0, 0.98},
        {"Ui/Grid/cell_lock", "locked", 0.06, 0.51, 0.47},
    };
    engine::ResourceStore store;
    store.FindRoot();
    for (const Case& c : cases) {
        std::ifstream in(store.Root() / (std::string(c.picture) + ".png"), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto pic = engine::DecodePicture(bytes.str(), c.picture);
        ASSERT_TRUE(pic) << c.picture;
        // The number: 58 px digits centred 52 px below the top of a 200 px cell, up to three wide.
        const int x0 = pic->width * 45 / 200, x1 = pic->width * 155 / 200;
        const int y0 = pic->height * 28 / 200, y1 = pic->height * 76 / 200;
        const double text = Luminance(c.r, c.g, c.b);
        double worst = 1e9;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &pic->rgba[(static_cast<std::size_t>(y) * pic->width + x) * 4];
                const double a = p[3] / 255.0;
                for (double back : {0.0, 1.0}) {
                    auto over = [&](unsigned char v) { return v / 255.0 * a + back * (1 - a); };
                    worst = std::min(worst, Contrast(text, Luminance(over(p[0]), over(p[1]), over(p[2]))));
                }
            }
        EXPECT_GE(worst, 4.5) << c.picture << " (" << c.state << "): a number reads at only " << worst << ":1";
    }
}

}  // namespace
