// dupwiz-vault: creates, generates, shows and checks local Velmora installations.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "DupwizVault.h"

int main(int argc, char** argv) {
  return velmora::vault::Run(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), std::cout, std::cerr);
}
