#pragma once
// The design tables under data/tables, as the bundle tool joins them, for tests and benchmarks.
#include <string>
#include <vector>

std::vector<std::string> DesignSections();  // data/tables/*.tsv in name order
std::string JoinSections(const std::vector<std::string>& sections);
std::string DesignPlainText();  // the sections joined: a plain bundle text
