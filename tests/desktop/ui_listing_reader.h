#pragma once
// Reading the canvas listing that the game prints ("dump ui") or writes (BINROVIA_UI_LISTING):
// each running widget's path and rectangle in window pixels, and the truck line.
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace bv::desktoptest {

struct WidgetRect {
    int x = 0, y = 0, w = 0, h = 0;
    std::string what;  // the widgets on it: " Image Button ..."
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
    bool overlaps(const WidgetRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

struct UiListing {
    std::map<std::string, WidgetRect> widgets;
    std::vector<std::string> order;  // paths in draw order
    std::string scene;
    std::optional<double> truckX, truckZ, truckHeading;
    bool has(const std::string& path) const { return widgets.count(path) != 0; }
    const WidgetRect& at(const std::string& path) const { return widgets.at(path); }
};

// The last listing in `text` (a script may print several): lines "  /path  x y w h  widgets".
inline UiListing readUiListing(const std::string& text) {
    UiListing out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("ui (", 0) == 0) {
            out.widgets.clear();
            out.order.clear();
        } else if (line.rfind("scene ", 0) == 0) {
            out.scene = line.substr(6);
        } else if (line.rfind("truck ", 0) == 0) {
            double x = 0, y = 0, z = 0, h = 0;
            if (std::sscanf(line.c_str(), "truck %lf %lf %lf heading %lf", &x, &y, &z, &h) == 4) {
                out.truckX = x;
                out.truckZ = z;
                out.truckHeading = h;
            }
        } else if (line.rfind("  /", 0) == 0) {
            std::istringstream words(line);
            std::string path;
            WidgetRect r;
            if (!(words >> path >> r.x >> r.y >> r.w >> r.h)) continue;
            std::getline(words, r.what);
            out.widgets[path] = r;
            out.order.push_back(path);
        }
    }
    return out;
}

// Every listing in `text`, in the order printed.
inline std::vector<UiListing> readUiListings(const std::string& text) {
    std::vector<UiListing> out;
    size_t at = text.find("ui (");
    while (at != std::string::npos) {
        const size_t next = text.find("\nui (", at + 1);
        out.push_back(readUiListing(text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at)));
        at = next == std::string::npos ? next : next + 1;
    }
    return out;
}

}  // namespace bv::desktoptest
