#pragma once
// Ad pacing values from the remote-settings service, cached in the settings store.
// Created on first use (when the ads manager is built); a fetch starts at once.
#include <string>

class RemoteData {
 public:
  static RemoteData& Instance();

  int banner = 0;
  int start = 0;
  int middle = 100;
  int end = 100;
  int androidDollarUI = 0;
  int iosDollarUI = 0;
  int ads_count = 60;
  int ads_interval = 60;

  // Writes the eight values to the settings store.
  void Save() const;
  // Called by the remote-settings service when a fetch has completed.
  void OnFetchCompleted(int origin);

  // Tests: drop the instance (the next Instance() reads the store and fetches again).
  static void ResetForTests();

 private:
  RemoteData();
  int listenerId_ = 0;
};
