#pragma once

// The application's look for every navigation title, navigation bar and toolbar: one call at
// start-up, before the first screen is made, puts the skinned title label and the skinned bar
// drawing in place of the platform's own.

void installApplicationChrome();