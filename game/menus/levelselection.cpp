#include "levelselection.h"

namespace bv {

int levelselection::num = 0;

void levelselection::bind(Binding<levelselection>& b) { b.staticField("num", &levelselection::num); }

}  // namespace bv
