#include "app/frame_view.h"

// The header declares signals; this file gives moc a place to put them.
