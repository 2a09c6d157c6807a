#pragma once
// A copy put back on the test server, by a test that may take the server away (it runs
// alone, and starts the server again once done).
#include "CopyOnServer.h"
#include "ServerTakenAway.h"

class RestoreOnServer : public CopyOnServer<ServerTakenAway> {};
