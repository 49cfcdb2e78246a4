#pragma once

// The states of the pull header and the load-more footer.
enum PRLMState : int {
    // Pulled past the threshold: letting go refreshes (header only).
    PRLMStateReleaseToRefresh = 0,
    PRLMStateNormal = 1,
    // Refreshing (header) or loading (footer).
    PRLMStateLoading = 2,
    // No earlier messages (the message header only).
    PRLMStateNoMore = 3,
    // A refresh finished without showing the header again.
    PRLMStateFinishedWithoutHeader = 4,
};
