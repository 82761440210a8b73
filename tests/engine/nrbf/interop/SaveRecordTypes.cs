// The save record and the other graphs the interop programs write: the record as the game
// declares it, the first release's record of members 0 to 25, and a graph of every record kind.
// Members added after the first release are optional, so that an older file reads into the
// current record with them empty, as the game reads it.
using System;
using System.Collections.Generic;
using System.Runtime.Serialization;

[Serializable]
public struct SerializableVector3
{
    public float x;
    public float y;
    public float z;

    public SerializableVector3(float rX, float rY, float rZ) { x = rX; y = rY; z = rZ; }
}

[Serializable]
public struct SerializableQuaternion
{
    public float x;
    public float y;
    public float z;
    public float w;

    public SerializableQuaternion(float rX, float rY, float rZ, float rW) { x = rX; y = rY; z = rZ; w = rW; }
}

[Serializable]
public class SaveGameData
{
    public List<int> playerUpgradeLevels;
    public List<bool> areaUnlocked;
    public List<int> areaCosts;
    public List<int> turretCosts0;
    public List<int> turretLevels0;
    public List<int> turretIncreases0;
    public List<int> turretCosts1;
    public List<int> turretLevels1;
    public List<int> turretIncreases1;
    public List<int> turretCosts2;
    public List<int> turretLevels2;
    public List<int> turretIncreases2;
    public List<int> turretCosts3;
    public List<int> turretLevels3;
    public List<int> turretIncreases3;
    public List<int> turretCosts4;
    public List<int> turretLevels4;
    public List<int> turretIncreases4;
    public List<int> bridgeCosts;
    public List<bool> bridgeUnlocked;
    public float[] moneySpawnRate;
    public int[] maxMoneyStack;
    public List<bool> spawnersEnabled;
    public float mainCounter;
    public bool bridgeAffordable;
    public bool timerStarted;
    [OptionalField] public List<bool> baseBroken;
    [OptionalField] public List<int> baseRepairCosts;
    [OptionalField] public List<int> baseRepairCounter;
    [OptionalField] public List<int> turretCosts5;
    [OptionalField] public List<int> turretLevels5;
    [OptionalField] public List<int> turretIncreases5;
    [OptionalField] public List<int> turretCosts6;
    [OptionalField] public List<int> turretLevels6;
    [OptionalField] public List<int> turretIncreases6;
    [OptionalField] public List<int> turretCosts7;
    [OptionalField] public List<int> turretLevels7;
    [OptionalField] public List<int> turretIncreases7;
    [OptionalField] public List<int> turretCosts8;
    [OptionalField] public List<int> turretLevels8;
    [OptionalField] public List<int> turretIncreases8;
    [OptionalField] public List<int> turretCosts9;
    [OptionalField] public List<int> turretLevels9;
    [OptionalField] public List<int> turretIncreases9;
    [OptionalField] public List<SerializableVector3> brokenPartPositions;
    [OptionalField] public List<SerializableQuaternion> brokenPartRotations;
    [OptionalField] public int lastIslandIndex;
    [OptionalField] public float exp;
}

namespace Legacy
{
    // The record as the first release stored it: members 0 to 25 only.
    [Serializable]
    public class SaveGameData
    {
        public List<int> playerUpgradeLevels;
        public List<bool> areaUnlocked;
        public List<int> areaCosts;
        public List<int> turretCosts0;
        public List<int> turretLevels0;
        public List<int> turretIncreases0;
        public List<int> turretCosts1;
        public List<int> turretLevels1;
        public List<int> turretIncreases1;
        public List<int> turretCosts2;
        public List<int> turretLevels2;
        public List<int> turretIncreases2;
        public List<int> turretCosts3;
        public List<int> turretLevels3;
        public List<int> turretIncreases3;
        public List<int> turretCosts4;
        public List<int> turretLevels4;
        public List<int> turretIncreases4;
        public List<int> bridgeCosts;
        public List<bool> bridgeUnlocked;
        public float[] moneySpawnRate;
        public int[] maxMoneyStack;
        public List<bool> spawnersEnabled;
        public float mainCounter;
        public bool bridgeAffordable;
        public bool timerStarted;
    }
}

// A graph that uses every record kind the formatter writes: each primitive, strings shared by
// identity, boxed values, null runs of every length, cycles, a second object of a class, and
// arrays of every shape.
[Serializable]
public class Zoo
{
    public bool flag;
    public byte unsigned8;
    public sbyte signed8;
    public char letter;
    public char euro;
    public short signed16;
    public ushort unsigned16;
    public int signed32;
    public uint unsigned32;
    public long signed64;
    public ulong unsigned64;
    public float single;
    public double precise;
    public decimal money;
    public decimal tiny;
    public DateTime when;
    public TimeSpan span;
    public string text;
    public string sameText;
    public string noText;
    public string emptyText;
    public string longText;
    public object boxedInt;
    public object boxedDouble;
    public object boxedVector;
    public object boxedText;
    public object boxedDecimal;
    public object[] things;
    public string[] words;
    public Zoo self;
    public Zoo child;
    public byte[] bytes;
    public sbyte[] signedBytes;
    public bool[] flags;
    public char[] letters;
    public short[] shorts;
    public ushort[] unsignedShorts;
    public int[] ints;
    public uint[] unsignedInts;
    public long[] longs;
    public ulong[] unsignedLongs;
    public float[] singles;
    public double[] doubles;
    public decimal[] decimals;
    public DateTime[] times;
    public TimeSpan[] spans;
    public int[,] grid;
    public int[][] jagged;
    public SerializableVector3[] vectors;
    public SerializableVector3 inlineVector;
    public List<string> names;
    public object sharedArray;
    public object[] sameSharedArray;
}
