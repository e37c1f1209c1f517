// The review sheet: every picture on a dark ground under its name, packed
// into rows 1024 pixels wide.
#include <algorithm>

#include "assets.h"

Canvas MakeContactSheet(const std::vector<NamedPicture>& pictures) {
  const int sheetWidth = 1024;
  const int gap = 8;
  const int label = 10;
  // First pass lays the pictures out, the second draws them.
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = gap, y = gap, rowHeight = 0;
  for (const NamedPicture& p : pictures) {
    int w = std::max(p.picture.width, TextWidth(p.name)) ;
    int h = p.picture.height + label;
    if (x + w + gap > sheetWidth && x > gap) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
  }
  Canvas sheet(sheetWidth, y + rowHeight + gap, Shade(RampNavy, 2));
  for (size_t i = 0; i < pictures.size(); ++i) {
    const NamedPicture& p = pictures[i];
    DrawText(sheet, places[i].x, places[i].y, p.name, Shade(RampGrey, 12));
    // A checker ground shows which pixels are transparent.
    for (int j = 0; j < p.picture.height; ++j)
      for (int k = 0; k < p.picture.width; ++k) {
        std::uint8_t v = p.picture.Get(k, j);
        if (v == 0) v = ((j / 4 + k / 4) & 1) ? Shade(RampGrey, 4) : Shade(RampGrey, 5);
        sheet.Set(places[i].x + k, places[i].y + label + j, v);
      }
  }
  return sheet;
}
