// Scenario mode: plays a scenario file (README.md) against one connected client.
#pragma once

#include "peers/server/Link.h"

#include <string>
#include <vector>

// Plays the lines; every wait ends at the deadline. Throws PeerFailure.
void PlayScenario(CServerLink& link, const std::vector<std::string>& lines,
                  PeerClock::time_point deadline);
