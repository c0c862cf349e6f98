#pragma once
// The date the programs see. QELBRIX_TODAY ("yyyy-mm-dd") fixes it, so that a run whose log
// names carry the date (tests, a batch run checked afterwards) names the same day however long it
// runs; unset or unreadable, it is the local calendar's today.
#include <QDate>

namespace plat {

QDate Today();

} // namespace plat
