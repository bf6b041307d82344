#pragma once

namespace korvalin::ui {

// Gives the window's own widget classes the roles a screen reader announces: the main window
// as a frame (Qt presents a plain top-level widget as a nameless "filler"), the network picture
// as an image, the announcer (ui/announcer.h) as a notification. Their names and descriptions are
// set where the controls are made. Safe to call more than once; the roles apply to every window
// created afterwards.
void InstallAccessibleRoles();

}  // namespace korvalin::ui
