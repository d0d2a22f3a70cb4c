#include "app/run.hpp"

int main() { lumo::app::run(); }
