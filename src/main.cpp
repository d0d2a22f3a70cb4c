/*
 * Hands the command-line arguments, without the program name, to the GTK runner.
 */
#include <string>
#include <vector>

#include "gtk/run.hpp"

int main(int argc, char** argv) { lumo::gtk::run(std::vector<std::string>(argv + 1, argv + argc)); }
