/*
 * Hands the command line to KorvaneMain and returns its result.
 */
#include "app/KorvaneApp.h"

int main(int argc, char* argv[]) {
    return KorvaneMain(argc, argv);
}
