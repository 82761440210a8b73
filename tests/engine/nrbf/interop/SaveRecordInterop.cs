// Writes and reads save records with the platform's own BinaryFormatter, so that the engine's
// codec can be checked against it in both directions.
//   write-sample KIND OUT   writes one of the sample graphs (see Samples.Kinds)
//   read-dump IN            prints the whole object graph read from IN in a stable text form
//   bench N                 serializes the default record N times and prints the mean time
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

// Prints a graph the way the engine's test prints a decoded stream: depth first, members in
// stream order, each object with identity numbered at its first visit and referred to after.
public class GraphDump
{
    readonly StringBuilder _out = new StringBuilder();
    readonly Dictionary<object, int> _seen = new Dictionary<object, int>(new IdentityComparer());

    class IdentityComparer : IEqualityComparer<object>
    {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return System.Runtime.CompilerServices.RuntimeHelpers.GetHashCode(o); }
    }

    public static string Of(object root)
    {
        var dump = new GraphDump();
        dump.Value(root, typeof(object), 0);
        return dump._out.ToString();
    }

    static string Bits(float f) { return BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }
    static string Bits(double d) { return BitConverter.ToUInt64(BitConverter.GetBytes(d), 0).ToString("x16"); }

    static string Primitive(object v)
    {
        var inv = CultureInfo.InvariantCulture;
        if (v is bool) return "bool:" + ((bool)v ? "true" : "false");
        if (v is byte) return "u8:" + ((byte)v).ToString(inv);
        if (v is sbyte) return "i8:" + ((sbyte)v).ToString(inv);
        if (v is char) return "char:" + ((int)(char)v).ToString("x4");
        if (v is short) return "i16:" + ((short)v).ToString(inv);
        if (v is ushort) return "u16:" + ((ushort)v).ToString(inv);
        if (v is int) return "i32:" + ((int)v).ToString(inv);
        if (v is uint) return "u32:" + ((uint)v).ToString(inv);
        if (v is long) return "i64:" + ((long)v).ToString(inv);
        if (v is ulong) return "u64:" + ((ulong)v).ToString(inv);
        if (v is float) return "f32:" + Bits((float)v);
        if (v is double) return "f64:" + Bits((double)v);
        if (v is decimal) return "dec:" + ((decimal)v).ToString(inv);
        if (v is DateTime)
        {
            var t = (DateTime)v;
            return "dt:" + t.Ticks.ToString(inv) + "/" + ((int)t.Kind).ToString(inv);
        }
        if (v is TimeSpan) return "ts:" + ((TimeSpan)v).Ticks.ToString(inv);
        return null;
    }

    void Line(int depth, string text)
    {
        _out.Append(' ', depth * 2).Append(text).Append('\n');
    }

    // Writes the value on the current line (already indented and labelled by the caller).
    void Value(object v, Type declared, int depth)
    {
        if (v == null) { _out.Append("null\n"); return; }
        string prim = Primitive(v);
        if (prim != null) { _out.Append(prim).Append('\n'); return; }
        Type type = v.GetType();
        bool hasIdentity = !type.IsValueType || !declared.IsValueType;
        string label = "";
        if (hasIdentity)
        {
            int number;
            if (_seen.TryGetValue(v, out number)) { _out.Append("@" + number + "\n"); return; }
            number = _seen.Count + 1;
            _seen[v] = number;
            label = "#" + number + " ";
        }
        if (v is string) { _out.Append(label + "str:\"" + (string)v + "\"\n"); return; }
        if (v is Array)
        {
            var array = (Array)v;
            var dims = new List<string>();
            for (int r = 0; r < array.Rank; r++) dims.Add(array.GetLength(r).ToString(CultureInfo.InvariantCulture));
            _out.Append(label + "array[" + string.Join(",", dims) + "]\n");
            Type element = type.GetElementType();
            foreach (object item in array)
            {
                _out.Append(' ', (depth + 1) * 2).Append("- ");
                Value(item, element, depth + 1);
            }
            return;
        }
        _out.Append(label + type.FullName + "\n");
        foreach (MemberInfo member in FormatterServices.GetSerializableMembers(type))
        {
            var field = (FieldInfo)member;
            _out.Append(' ', (depth + 1) * 2).Append(field.Name + " = ");
            Value(field.GetValue(v), field.FieldType, depth + 1);
        }
    }
}

public static class SaveRecordInterop
{
    static int Usage()
    {
        Console.Error.WriteLine("usage: SaveRecordInterop write-sample KIND OUT | read-dump IN | bench N");
        Console.Error.WriteLine("kinds: " + string.Join(" ", Samples.Kinds));
        return 2;
    }

    public static int Main(string[] args)
    {
        if (args.Length < 2) return Usage();
        var formatter = new BinaryFormatter();
        switch (args[0])
        {
            case "write-sample":
                if (args.Length != 3) return Usage();
                if (args[1] == "typeless") formatter.TypeFormat = FormatterTypeStyle.TypesWhenNeeded;
                using (FileStream file = File.Create(args[2])) formatter.Serialize(file, Samples.Make(args[1]));
                return 0;
            case "read-dump":
                object graph;
                using (FileStream file = File.OpenRead(args[1])) graph = formatter.Deserialize(file);
                Console.Out.Write(GraphDump.Of(graph));
                return 0;
            case "bench":
                return Bench(int.Parse(args[1], CultureInfo.InvariantCulture));
        }
        return Usage();
    }

    static int Bench(int count)
    {
        var formatter = new BinaryFormatter();
        SaveGameData record = Samples.Default();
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
