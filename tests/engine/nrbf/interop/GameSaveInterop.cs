// The save record as the game's own library holds it: SaveRecordTypes.cs compiled into an
// assembly named Assembly-CSharp, written and read with the platform's BinaryFormatter.
//   write KIND OUT   writes a sample record (see Samples.Kinds); "legacy" as a SaveGameData of
//                    members 0 to 25, as the first release wrote it
//   dump IN          reads a save record whatever library it names and prints every member
//   bench IN N       reads IN, then serializes that record N times and prints the mean time
using System;
using System.Collections;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Reads the record's types by their names alone, from whatever library a file names; writes
// the first release's record under the name the game gave it.
public class GameRecordBinder : SerializationBinder
{
    const string ListPrefix = "System.Collections.Generic.List`1[[";

    public override void BindToName(Type type, out string assemblyName, out string typeName)
    {
        if (type == typeof(Legacy.SaveGameData))
        {
            assemblyName = typeof(SaveGameData).Assembly.FullName;
            typeName = typeof(SaveGameData).FullName;
            return;
        }
        assemblyName = null;
        typeName = null;
    }

    static Type Record(string name)
    {
        switch (name)
        {
            case "SaveGameData": return typeof(SaveGameData);
            case "SerializableVector3": return typeof(SerializableVector3);
            case "SerializableQuaternion": return typeof(SerializableQuaternion);
            case "SerializableVector3[]": return typeof(SerializableVector3[]);
            case "SerializableQuaternion[]": return typeof(SerializableQuaternion[]);
        }
        return null;
    }

    public override Type BindToType(string assemblyName, string typeName)
    {
        Type own = Record(typeName);
        if (own != null) return own;
        if (typeName.StartsWith(ListPrefix, StringComparison.Ordinal))
        {
            int comma = typeName.IndexOf(',', ListPrefix.Length);
            if (comma > 0)
            {
                Type element = Record(typeName.Substring(ListPrefix.Length, comma - ListPrefix.Length));
                if (element != null) return typeof(System.Collections.Generic.List<>).MakeGenericType(element);
            }
        }
        return null;
    }
}

// Every member of the record in declaration order, lists by their items only (not capacity),
// floats by their bits: two records print alike exactly when every member is equal.
public static class RecordDump
{
    static string Item(object v)
    {
        if (v is bool) return (bool)v ? "true" : "false";
        if (v is int) return ((int)v).ToString(CultureInfo.InvariantCulture);
        if (v is float) return Bits((float)v);
        if (v is SerializableVector3)
        {
            var p = (SerializableVector3)v;
            return "(" + Bits(p.x) + " " + Bits(p.y) + " " + Bits(p.z) + ")";
        }
        if (v is SerializableQuaternion)
        {
            var q = (SerializableQuaternion)v;
            return "(" + Bits(q.x) + " " + Bits(q.y) + " " + Bits(q.z) + " " + Bits(q.w) + ")";
        }
        throw new ArgumentException("unexpected member value " + v);
    }

    static string Bits(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }

    public static string Of(SaveGameData record)
    {
        var text = new StringBuilder();
        foreach (FieldInfo field in typeof(SaveGameData).GetFields())
        {
            object value = field.GetValue(record);
            text.Append(field.Name).Append(" = ");
            if (value == null) text.Append("null");
            else if (value is IEnumerable)
            {
                var items = new StringBuilder();
                foreach (object item in (IEnumerable)value) items.Append(items.Length == 0 ? "" : " ").Append(Item(item));
                text.Append('[').Append(items).Append(']');
            }
            else text.Append(Item(value));
            text.Append('\n');
        }
        return text.ToString();
    }
}

public static class GameSaveInterop
{
    static int Usage()
    {
        Console.Error.WriteLine("usage: GameSaveInterop write KIND OUT | dump IN | bench IN N");
        Console.Error.WriteLine("kinds: " + string.Join(" ", Samples.Kinds));
        return 2;
    }

    static SaveGameData Read(BinaryFormatter formatter, string path)
    {
        using (FileStream file = File.OpenRead(path)) return (SaveGameData)formatter.Deserialize(file);
    }

    public static int Main(string[] args)
    {
        if (args.Length < 2) return Usage();
        var formatter = new BinaryFormatter();
        formatter.Binder = new GameRecordBinder();
        switch (args[0])
        {
            case "write":
                if (args.Length != 3) return Usage();
                using (FileStream file = File.Create(args[2])) formatter.Serialize(file, Samples.Make(args[1]));
                return 0;
            case "dump":
                Console.Out.Write(RecordDump.Of(Read(formatter, args[1])));
                return 0;
            case "bench":
                if (args.Length != 3) return Usage();
                return Bench(Read(formatter, args[1]), int.Parse(args[2], CultureInfo.InvariantCulture));
        }
        return Usage();
    }

    static int Bench(SaveGameData record, int count)
    {
        var formatter = new BinaryFormatter();
        var stream = new MemoryStream();
        for (int i = 0; i < Math.Min(count, 1000); i++)
        {
            stream.SetLength(0);
            formatter.Serialize(stream, record);
        }
        var watch = System.Diagnostics.Stopwatch.StartNew();
        for (int i = 0; i < count; i++)
        {
            stream.SetLength(0);
            formatter.Serialize(stream, record);
        }
        watch.Stop();
        double meanUs = watch.Elapsed.TotalMilliseconds * 1000.0 / count;
        Console.Out.WriteLine(string.Format(CultureInfo.InvariantCulture,
            "mono BinaryFormatter.Serialize: {0} bytes, {1} runs, mean {2:F2} us", stream.Length, count, meanUs));
        return 0;
    }
}
