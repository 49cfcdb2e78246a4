#pragma once

// Fills the request mocking registry from the bundle resource "network_mocking.plist": each
// element of its "mocks" list names a request path and parameters, a delay, and a reply text, a
// reply object or an error.
class LZNetworkMocking {
public:
    static void mock() { loadMockConfig(); }
    static void loadMockConfig();
};
