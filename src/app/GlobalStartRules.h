#pragma once
// What the start scene asks of the global state: the trip home (or straight into a level for
// --play-level), the special offer once home is shown, and the autoplay bot.
void InstallGlobalStartRules();
