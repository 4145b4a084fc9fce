// The connections of the main loop's poll. The main loop walks them; the connection list registers them.
#pragma once

// A connection the main loop polls once per pass with a zero time-out, in registration order.
class PolledConnection {
public:
    virtual ~PolledConnection() = default;
    virtual bool CloseRequested() const = 0;
    // Closes the socket; the record stays listed until it is unregistered.
    virtual void CloseSocket() = 0;
    virtual void SelectPoll() = 0;
    // Received messages wait for the next poll, which should come without an idle wait.
    virtual bool Backlogged() const { return false; }
};

void RegisterPolledConnection(PolledConnection* connection);
// Safe during a poll: unregistering the connection being polled ends that pass's walk.
void UnregisterPolledConnection(PolledConnection* connection);
// The connection being polled, null outside the walk.
PolledConnection* CurrentPolledConnection();
void PollConnections();
// Some connection has messages waiting for the next poll.
bool ConnectionsBacklogged();
