// The sample graphs both interop programs write: the default record and its variants.
using System;
using System.Collections.Generic;
using System.Reflection;

public static class Samples
{
    public static readonly string[] Kinds = { "default", "spare", "nulls", "floats", "negative", "empty", "legacy", "typeless", "zoo" };

    static List<int> Ints(params int[] values) { var list = new List<int>(); foreach (int v in values) list.Add(v); return list; }
    static List<bool> Bools(params bool[] values) { var list = new List<bool>(); foreach (bool v in values) list.Add(v); return list; }

    // The shape of the game's default record: six islands, three or four tower slots each,
    // a generator of six broken pieces.
    public static SaveGameData Default()
    {
        var d = new SaveGameData();
        d.playerUpgradeLevels = Ints(0, 0, 0);
        d.areaUnlocked = Bools(true, false, false, false, false, false);
        d.areaCosts = Ints(0, 150, 600, 2000, 6000, 15000);
        d.turretCosts0 = Ints(10, 25, 60);
        d.turretLevels0 = Ints(0, 0, 0);
        d.turretIncreases0 = Ints(5, 10, 20);
        d.turretCosts1 = Ints(40, 80, 150, 250);
        d.turretLevels1 = Ints(0, 0, 0, 0);
        d.turretIncreases1 = Ints(20, 35, 60, 90);
        d.turretCosts2 = Ints(120, 220, 380, 600);
        d.turretLevels2 = Ints(0, 0, 0, 0);
        d.turretIncreases2 = Ints(60, 100, 160, 240);
        d.turretCosts3 = Ints(350, 600, 950, 1400);
        d.turretLevels3 = Ints(0, 0, 0, 0);
        d.turretIncreases3 = Ints(150, 250, 400, 600);
        d.turretCosts4 = Ints(900, 1500, 2300, 3300);
        d.turretLevels4 = Ints(0, 0, 0, 0);
        d.turretIncreases4 = Ints(400, 650, 1000, 1500);
        d.bridgeCosts = Ints(50, 300, 1000, 3500, 9000, 0);
        d.bridgeUnlocked = Bools(true, false, false, false, false, false);
        d.moneySpawnRate = new float[] { 1.5f, 1.25f, 1f, 0.8f, 0.65f, 0.5f };
        d.maxMoneyStack = new int[] { 20, 30, 40, 50, 60, 80 };
        d.spawnersEnabled = Bools(true, false, false, false, false, false);
        d.mainCounter = 0f;
        d.bridgeAffordable = false;
        d.timerStarted = false;
        d.baseBroken = Bools(false, true, true, true, true, true);
        d.baseRepairCosts = Ints(0, 100, 400, 1200, 3000, 7000);
        d.baseRepairCounter = Ints(0, 100, 400, 1200, 3000, 7000);
        d.turretCosts5 = Ints(2200, 3500, 5200, 7500);
        d.turretLevels5 = Ints(0, 0, 0, 0);
        d.turretIncreases5 = Ints(1000, 1600, 2400, 3500);
        d.turretCosts6 = Ints(); d.turretLevels6 = Ints(); d.turretIncreases6 = Ints();
        d.turretCosts7 = Ints(); d.turretLevels7 = Ints(); d.turretIncreases7 = Ints();
        d.turretCosts8 = Ints(); d.turretLevels8 = Ints(); d.turretIncreases8 = Ints();
        d.turretCosts9 = Ints(); d.turretLevels9 = Ints(); d.turretIncreases9 = Ints();
        d.brokenPartPositions = new List<SerializableVector3>();
        d.brokenPartPositions.Add(new SerializableVector3(0.5f, 0.25f, 0f));
        d.brokenPartPositions.Add(new SerializableVector3(-0.5f, 0.25f, 0.3f));
        d.brokenPartPositions.Add(new SerializableVector3(0f, 0.75f, -0.4f));
        d.brokenPartPositions.Add(new SerializableVector3(0.35f, 1.1f, 0.2f));
        d.brokenPartPositions.Add(new SerializableVector3(-0.3f, 1.4f, -0.15f));
        d.brokenPartPositions.Add(new SerializableVector3(0.1f, 1.8f, 0.05f));
        d.brokenPartRotations = new List<SerializableQuaternion>();
        d.brokenPartRotations.Add(new SerializableQuaternion(0f, 0f, 0f, 1f));
        d.brokenPartRotations.Add(new SerializableQuaternion(0.1305262f, 0f, 0f, 0.9914449f));
        d.brokenPartRotations.Add(new SerializableQuaternion(0f, 0.258819f, 0f, 0.9659258f));
        d.brokenPartRotations.Add(new SerializableQuaternion(0f, 0f, -0.3826834f, 0.9238795f));
        d.brokenPartRotations.Add(new SerializableQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
        d.brokenPartRotations.Add(new SerializableQuaternion(-0.7071068f, 0f, 0f, 0.7071068f));
        d.lastIslandIndex = 0;
        d.exp = 0f;
        return d;
    }

    static SaveGameData Spare()
    {
        var d = Default();
        d.playerUpgradeLevels = new List<int>(16) { 3, 1, 2 };
        d.areaCosts.RemoveAt(5);
        d.areaCosts.RemoveAt(4);
        d.turretCosts2.Capacity = 32;
        d.bridgeUnlocked.Add(true);
        d.bridgeUnlocked.Add(true);
        d.bridgeUnlocked.Add(true);
        d.brokenPartPositions.Capacity = 12;
        d.brokenPartRotations.RemoveAt(0);
        d.mainCounter = 12.75f;
        d.exp = 3.625f;
        return d;
    }

    static SaveGameData Nulls()
    {
        var d = Default();
        d.playerUpgradeLevels = null;
        d.turretCosts3 = null;
        d.turretLevels3 = null;
        d.bridgeUnlocked = null;
        d.moneySpawnRate = null;
        d.maxMoneyStack = null;
        d.baseBroken = null;
        d.turretIncreases9 = null;
        d.brokenPartPositions = null;
        d.brokenPartRotations = null;
        return d;
    }

    static SaveGameData Floats()
    {
        var d = Default();
        d.moneySpawnRate = new float[] { float.NaN, float.PositiveInfinity, float.NegativeInfinity, -0.0f, float.MaxValue,
            float.MinValue, float.Epsilon, 1.1754942e-38f, 0.1f, 1f / 3f, 16777217f, 2.5e-39f };
        d.mainCounter = float.NaN;
        d.exp = 7.3000001f;
        d.brokenPartPositions[0] = new SerializableVector3(-0.0f, float.Epsilon, float.PositiveInfinity);
        d.brokenPartPositions[1] = new SerializableVector3(float.NaN, float.MaxValue, -1e-40f);
        d.brokenPartRotations[2] = new SerializableQuaternion(0.333333343f, -0.1f, 1e-30f, float.NegativeInfinity);
        return d;
    }

    static SaveGameData Negative()
    {
        var d = Default();
        d.playerUpgradeLevels = Ints(-1, int.MinValue, int.MaxValue);
        d.areaCosts = Ints(-150, -1, 0, 1, int.MinValue, int.MaxValue);
        d.turretCosts4 = Ints(-900, -1500, -2300, -3300);
        d.maxMoneyStack = new int[] { -20, int.MinValue, -1, 0, int.MaxValue, -80 };
        d.mainCounter = -42.5f;
        d.lastIslandIndex = -1;
        d.exp = -0.75f;
        return d;
    }

    static SaveGameData Empty()
    {
        var d = new SaveGameData();
        foreach (FieldInfo field in typeof(SaveGameData).GetFields())
        {
            if (field.FieldType.IsGenericType) field.SetValue(d, Activator.CreateInstance(field.FieldType));
        }
        d.moneySpawnRate = new float[0];
        d.maxMoneyStack = new int[0];
        return d;
    }

    static Legacy.SaveGameData Old()
    {
        SaveGameData d = Default();
        var old = new Legacy.SaveGameData();
        foreach (FieldInfo field in typeof(Legacy.SaveGameData).GetFields())
        {
            field.SetValue(old, typeof(SaveGameData).GetField(field.Name).GetValue(d));
        }
        old.turretLevels0[1] = 2;
        old.mainCounter = 5f;
        old.bridgeAffordable = true;
        old.timerStarted = true;
        return old;
    }

    static Zoo MakeZoo()
    {
        var z = new Zoo();
        z.flag = true;
        z.unsigned8 = 200;
        z.signed8 = -100;
        z.letter = 'é';
        z.euro = '€';
        z.signed16 = -30000;
        z.unsigned16 = 60000;
        z.signed32 = int.MinValue;
        z.unsigned32 = uint.MaxValue;
        z.signed64 = long.MinValue;
        z.unsigned64 = ulong.MaxValue;
        z.single = -0.0f;
        z.precise = Math.PI;
        z.money = 123.4500m;
        z.tiny = -0.0000000000000000000000000001m;
        z.when = new DateTime(2020, 1, 2, 3, 4, 5, DateTimeKind.Utc).AddTicks(6789);
        z.span = TimeSpan.FromTicks(-12345678);
        z.text = "héllo wörld ✓";
        z.sameText = z.text;
        z.noText = null;
        z.emptyText = "";
        z.longText = new string('x', 300);
        z.boxedInt = 42;
        z.boxedDouble = 1.5;
        z.boxedVector = new SerializableVector3(1f, 2f, 3f);
        z.boxedText = z.text;
        z.boxedDecimal = 7.25m;
        var things = new List<object> { 1, "two", null, null, null, 3.0, 'c', (byte)4, null, true };
        for (int i = 0; i < 300; i++) things.Add(null);
        things.Add(new int[] { 9, 8 });
        things.Add(new SerializableVector3(4f, 5f, 6f));
        things.Add(z);
        for (int i = 0; i < 200; i++) things.Add(null);
        z.things = things.ToArray();
        string a = "a";
        z.words = new string[] { a, null, a, "b", null, null, "" };
        z.self = z;
        z.child = new Zoo { text = "child", self = z, ints = new int[] { 1 }, when = new DateTime(1999, 12, 31, 0, 0, 0, DateTimeKind.Unspecified) };
        z.bytes = new byte[] { 0, 1, 127, 128, 255 };
        z.signedBytes = new sbyte[] { -128, -1, 0, 127 };
        z.flags = new bool[] { true, false, true };
        z.letters = "aé€😀z".ToCharArray();
        z.shorts = new short[] { short.MinValue, -1, short.MaxValue };
        z.unsignedShorts = new ushort[] { 0, ushort.MaxValue };
        z.ints = new int[] { int.MinValue, 0, int.MaxValue };
        z.unsignedInts = new uint[] { 0, uint.MaxValue };
        z.longs = new long[] { long.MinValue, long.MaxValue };
        z.unsignedLongs = new ulong[] { 0, ulong.MaxValue };
        z.singles = new float[] { float.NaN, -0.0f, float.Epsilon };
        z.doubles = new double[] { double.NaN, double.NegativeInfinity, double.Epsilon, -0.0 };
        z.decimals = new decimal[] { 0m, -1.5m, 79228162514264337593543950335m };
        z.times = new DateTime[] { DateTime.MinValue, new DateTime(2001, 2, 3, 4, 5, 6, DateTimeKind.Utc) };
        z.spans = new TimeSpan[] { TimeSpan.MinValue, TimeSpan.Zero, TimeSpan.MaxValue };
        z.grid = new int[,] { { 1, 2, 3 }, { 4, 5, 6 } };
        z.jagged = new int[][] { new int[] { 1 }, null, new int[] { 2, 3 } };
        z.vectors = new SerializableVector3[] { new SerializableVector3(1f, 0f, 0f), new SerializableVector3(0f, 1f, 0f) };
        z.inlineVector = new SerializableVector3(7f, 8f, 9f);
        z.names = new List<string> { "x", null, "y" };
        z.sameSharedArray = new object[] { "shared", z.ints };
        z.sharedArray = z.sameSharedArray;
        return z;
    }

    public static object Make(string kind)
    {
        switch (kind)
        {
            case "default": return Default();
            case "spare": return Spare();
            case "nulls": return Nulls();
            case "floats": return Floats();
            case "negative": return Negative();
            case "empty": return Empty();
            case "legacy": return Old();
            case "typeless": return Default();
            case "zoo": return MakeZoo();
        }
        throw new ArgumentException("unknown sample kind " + kind);
    }
}
