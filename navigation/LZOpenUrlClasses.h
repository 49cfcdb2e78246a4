#pragma once

// Makes the context and screen-manager classes of the router known by name, so that the preset
// table can name them. Safe to call more than once.
void registerOpenUrlClasses();
