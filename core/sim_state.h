// The one record of every simulation variable.
#pragma once

#include <cstdint>
#include <string>

#include "core/kinematics_cache.h"

constexpr int HISTORY_SIZE = 364;

// One radian in degrees as the system counts it: the single-precision value of 57.3.
constexpr double DEG_PER_RAD = static_cast<double>(57.3f);  // 57.29999923706055

struct SimState {
    double Fi = 0;
    double paramIndex = 0;
    std::int16_t activePage = 0;
    std::int16_t visiblePage = 0;
    double AlphaP = 0;
    double BettaP = 0;
    double AlphaC = 0;
    double BettaC = 0;
    double M = 0;
    double N = 0;
    double A = 0;
    double B = 0;
    double dfi = 0;
    double fps = 0;
    double piValue = 0;
    double frameCount = 0;
    double XkPrev = 0;
    double YkPrev = 0;
    double XktMeanPrev = 0;
    double YktMeanPrev = 0;
    double frameStart = 0;
    double Xc = 0;
    double Yc = 0;
    double maxSemiAxis = 0;
    double reach = 0;
    double t = 0;
    double Xe = 0;
    double Ye = 0;
    double Yk = 0;
    double profile = 0;
    double degAccum = 0;
    double dtDeg = 0;
    double Xk = 0;
    double Xkt = 0;
    double Ykt = 0;
    double XktMean = 0;
    double YktMean = 0;
    double sampleCount = 0;
    double Xktt = 0;
    double Yktt = 0;
    double graphMode = 0;
    double frameEnd = 0;
    double frameTimeSum = 0;
    double deg = 0;
    std::string keyPressed;
    double tBest = 0;

    // History by whole degree of Fi.
    double histXkt[HISTORY_SIZE] = {};
    double histYkt[HISTORY_SIZE] = {};
    double histXktt[HISTORY_SIZE] = {};
    double histYktt[HISTORY_SIZE] = {};
    double histXk[HISTORY_SIZE] = {};
    double histYk[HISTORY_SIZE] = {};

    // What the kinematics keeps so as not to compute it again; no variable of the simulation.
    KinematicsCache cache;
};

void initState(SimState& s);
