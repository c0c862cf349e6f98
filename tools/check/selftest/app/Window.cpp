/*
 * Defines one writable title string, given its text at start-up.
 */
#include "app/Window.h"
#include "analysis/Up.h"
namespace qb {
QString windowTitle = "Corvane";
}
